#include "game/state/PlayerIntentBuilder.h"

#include <optional>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/state/AccessibilityOptions.h"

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

// The trigger's state in one world: the FIRE button's finger, the key (it counts from a press
// made while FIRE was there, as a key's press of the button would) and the hold-to-toggle latch.
struct FireTrigger {
  bool finger = false;
  bool keyHeld = false;
  bool keyArmed = false;
  bool latched = false;
};

FireTrigger& Trigger() {
  static FireTrigger none;
  return World::exists() ? World::current().Local<FireTrigger>() : none;
}

// A tap on a HUD button reaches the physics step after it, as a key's press does: it holds until
// a step has seen it and the next step begins.
struct TappedSinceStep {
  bool pending = false;
  std::optional<double> seenAtStep;

  bool Take() {
    if (!Time::inFixedTimeStep) return pending;
    if (seenAtStep && *seenAtStep != Time::fixedTime) {
      pending = false;
      seenAtStep.reset();
    }
    if (pending) seenAtStep = Time::fixedTime;
    return pending;
  }
};

TappedSinceStep& RocketTap() {
  static TappedSinceStep none;
  return World::exists() ? World::current().Local<TappedSinceStep>() : none;
}

bool HoldToToggle() {
  return AccessibilityOptions::Stored().holdToToggleFire;
}

// A live button for `op` a tap could reach: a key or pad button stands in for it only then.
bool ButtonAvailable(const char* op) {
  for (Button* b : Button::live())
    if (b->interactable && b->Binds(op) && EventSystem::Reachable(b)) return true;
  return false;
}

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

void PlayerIntentBuilder::ReportFireButton(bool down) {
  FireTrigger& t = Trigger();
  if (down && !t.finger && HoldToToggle()) t.latched = !t.latched;
  t.finger = down;
}

bool PlayerIntentBuilder::FireLatched() {
  return Trigger().latched;
}

bool PlayerIntentBuilder::Fire() {
  FireTrigger& t = Trigger();
  const bool key = Input::GetButton("Fire");
  const bool keyWent = key && !t.keyHeld;
  t.keyHeld = key;
  // A trigger with no button to show it lets go, and the latch with it: the guns never fire on
  // with nothing on screen to stop them.
  if (!ButtonAvailable(kFireOperation)) {
    t.latched = false;
    t.keyArmed = false;
    return false;
  }
  t.keyArmed = key && (t.keyArmed || keyWent);
  if (!HoldToToggle()) return t.finger || t.keyArmed;
  if (keyWent) t.latched = !t.latched;
  return t.latched;
}

void PlayerIntentBuilder::ReportRocketButton() {
  TappedSinceStep& tap = RocketTap();
  tap.pending = true;
  tap.seenAtStep.reset();
}

PlayerIntent PlayerIntentBuilder::Build() {
  PlayerIntent intent;
  intent.move = Move();
  intent.look = Look();
  intent.lift = math::Clamp(Input::DeviceAxis("Lift") - Input::DeviceAxis("LiftDown"), -1.f, 1.f);
  intent.sprint = Input::GetButton("Sprint");
  intent.fire = Fire();
  for (const auto& [press, name] : kStepPresses)
    intent.stepPresses.*press = Input::GetButtonDownSinceStep(name);
  // The finger's tap is taken whatever the button shows now: it was there to be tapped.
  const bool tapped = RocketTap().Take();
  intent.stepPresses.rocket =
      tapped || (Input::GetButtonDownSinceStep("Rocket") && ButtonAvailable(kRocketOperation));
  for (const auto& [press, name] : kCameraPresses)
    intent.cameraPresses.*press = Input::GetButtonDown(name);
  return intent;
}

}  // namespace mc
