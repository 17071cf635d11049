#include "game/state/PlayerIntentBuilder.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/VirtualJoystick.h"

namespace mc {

namespace {
using Presses = PlayerIntent::Presses;
using CameraPresses = PlayerIntent::CameraPresses;

// The binding table's button names, here and nowhere else in the game's play.
constexpr std::pair<bool Presses::*, const char*> kStepPresses[] = {
    {&Presses::jump, "Jump"},
    {&Presses::forward, "Forward"},
    {&Presses::back, "Back"},
    {&Presses::left, "Left"},
    {&Presses::right, "Right"},
    {&Presses::nextWeapon, "NextWeapon"},
    {&Presses::climb, "Climb"},
    {&Presses::walk, "Walk"},
    {&Presses::sprint, "Sprint"},
    {&Presses::sneak, "Sneak"},
    {&Presses::dance1, "Dance1"},
    {&Presses::dance2, "Dance2"},
    {&Presses::dance3, "Dance3"},
    {&Presses::pullLever, "PullLever"},
    {&Presses::pushButton, "PushButton"},
    {&Presses::throwing, "Throw"},
};
constexpr std::pair<bool CameraPresses::*, const char*> kCameraPresses[] = {
    {&CameraPresses::firstPerson, "CameraFirstPerson"},
    {&CameraPresses::orbit, "CameraOrbit"},
    {&CameraPresses::thirdPerson, "CameraThirdPerson"},
};

Vector2 WithinUnitCircle(Vector2 v) {
  const float len = glm::length(v);
  return len > 1.f ? v / len : v;
}

Vector2 Clamped(Vector2 v) {
  return glm::clamp(v, Vector2{-1.f}, Vector2{1.f});
}
}  // namespace

Vector2 PlayerIntentBuilder::Move() {
  if (VirtualJoystick* j = VirtualJoystick::active(); j && j->held()) return j->deflection();
  return WithinUnitCircle({Input::DeviceAxis("Horizontal"), Input::DeviceAxis("Vertical")});
}

Vector2 PlayerIntentBuilder::Look() {
  Vector2 look{Input::DeviceAxis("Horizontal_Touch"), Input::DeviceAxis("Vertical_Touch")};
  if (!World::exists()) return Clamped(look);
  TouchPad::live().ForEach([&](TouchPad* pad) { look += pad->drag(); });
  if (auto* events = World::current().FindSystem<EventSystem>()) look += events->freeLook();
  return Clamped(look);
}

PlayerIntent PlayerIntentBuilder::Build() {
  PlayerIntent intent;
  intent.move = Move();
  intent.look = Look();
  intent.lift = math::Clamp(Input::DeviceAxis("Lift") - Input::DeviceAxis("LiftDown"), -1.f, 1.f);
  intent.sprint = Input::GetButton("Sprint");
  for (const auto& [press, name] : kStepPresses)
    intent.stepPresses.*press = Input::GetButtonDownSinceStep(name);
  for (const auto& [press, name] : kCameraPresses)
    intent.cameraPresses.*press = Input::GetButtonDown(name);
  return intent;
}

}  // namespace mc
