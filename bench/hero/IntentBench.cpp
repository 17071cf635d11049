// What one step's intent costs to make: the game's bindings, a key held, the pad connected, a
// finger on the touch pad and the on-screen stick at rest.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/state/ControlSettings.h"
#include "game/state/PlayerIntentBuilder.h"

using namespace mc;

namespace {

GameObject* Element(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
  auto* o = GameObject::Create(name, &parent->transform());
  o->AddComponent<RectTransform>()->Place({0, 0}, pos, size);
  o->AddComponent<Image>();
  return o;
}

void BM_PlayerIntentBuild(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Screen::SetSize(1280, 720);
  World world;
  EventSystem events;
  // The world is handed a pointer to this local, which is destroyed before the world, so it has to
  // be removed again at the end of the function.
  world.AddSystem(&events);
  ControlSettings::ApplyStored();
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Element(canvas, "Joystick", {100, 100}, {200, 200})->AddComponent<VirtualJoystick>();
  Element(canvas, "TouchPad", {640, 0}, {640, 720})->AddComponent<TouchPad>();
  Input::Reset();
  Input::SetKey(Key::W, true);
  Input::SetGamepadConnected(true);
  // The press and the move get a step each, so the finger is first seen going down at x 800 and
  // then dragged by 10 to 810.
  Input::PointerDown(2, {800, 300});
  world.Step(1.f / 60.f);
  Input::PointerMove(2, {810, 300});
  world.Step(1.f / 60.f);
  // No step runs inside the loop, so every iteration builds from the same input state.
  // DoNotOptimize keeps the compiler from dropping the unused result.
  for (auto _ : state) benchmark::DoNotOptimize(PlayerIntentBuilder::Build());
  // Input is shared by the whole process, so the held key, pad and finger are cleared here and
  // don't carry over into whatever runs next.
  Input::Reset();
  world.RemoveSystem(&events);
}
BENCHMARK(BM_PlayerIntentBuild);

}  // namespace
