// The player's one intent: every device through the game's own bindings (keys, the pad, the
// finger on the on-screen stick and touch pad, the mouse look, a script's axes) gives the same
// move and look; the widgets report and draw and never write into Input; a press reaches one
// physics step; a test can stand an intent in for the devices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/flow/IntentStick.h"
#include "game/state/ControlSettings.h"
#include "game/state/PlayerIntent.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// The HUD's widgets as the game lays them out: the stick's centre at 200,200 with a range of
// 100, a touch pad over the lower right quarter; the open screen above it looks around with
// the mouse.
class PlayerIntentTest : public ::testing::Test {
 protected:
  PlayerIntentTest() {
    Time::fixedDeltaTime = 0.02f;
    Screen::SetSize(1280, 720);
    ControlSettings::ApplyStored();
    w.world.AddSystem(&events);
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* area = Element(canvasObject, "Joystick", {100, 100}, {200, 200});
    stick = area->AddComponent<VirtualJoystick>();
    auto* knob = Element(area, "Knob", {70, 70}, {60, 60});
    stick->handle = knob->GetComponent<RectTransform>();
    area->AddComponent<IntentStick>();
    pad = Element(canvasObject, "TouchPad", {640, 0}, {640, 360})->AddComponent<TouchPad>();
    Input::SetObserver([this](const InputEvent& e) {
      if (e.kind == InputEvent::Kind::Axis) axesWritten.push_back(e.axis);
    });
    w.Frame();
  }
  ~PlayerIntentTest() override {
    Input::SetObserver(nullptr);
    events.ReleaseAll();
    w.world.RemoveSystem(&events);
  }

  static GameObject* Element(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    auto* o = GameObject::Create(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place({0, 0}, pos, size);
    rt->pivot = {0, 0};
    o->AddComponent<Image>()->color = Color::Clear();
    return o;
  }
  // A finger that goes down at `from`, moves to `to` in the next frame, and stays there.
  void Drag(int finger, Vector2 from, Vector2 to) {
    Input::PointerDown(finger, from);
    w.Frame();
    Input::PointerMove(finger, to);
    w.Frame();
  }
  const PlayerIntent& Now() const { return PlayerIntent::Current(); }

  TestWorld w{0.02f};
  EventSystem events;
  VirtualJoystick* stick = nullptr;
  TouchPad* pad = nullptr;
  std::vector<std::string> axesWritten;
};

TEST_F(PlayerIntentTest, AKeyThePadStickAFingerAndAScriptGiveTheSameMove) {
  const std::vector<std::pair<const char*, std::function<void()>>> devices = {
      {"the W key", [] { Input::SetKey(Key::W, true); }},
      {"the arrow key", [] { Input::SetKey(Key::Up, true); }},
      {"the pad's left stick",
       [] {
         Input::SetGamepadConnected(true);
         Input::SetPadAxis(PadAxis::LeftY, -1.f);  // SDL reports up as negative
       }},
      {"a finger dragged up on the stick",
       [this] {
         Drag(1, {200, 200}, {200, 300});
       }},
      {"a script's axis", [] { Input::SetAxis("Vertical", 1.f); }},
  };
  for (const auto& [name, act] : devices) {
    SCOPED_TRACE(name);
    Input::Reset();
    events.ReleaseAll();
    w.Frame();
    ASSERT_EQ(Now().move, Vector2(0.f));
    act();
    w.Frame();
    EXPECT_NEAR(Now().move.x, 0.f, 1e-4f);
    EXPECT_NEAR(Now().move.y, 1.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f) << "the named axis reads the intent";
    EXPECT_NEAR(stick->handle->anchoredPosition.y, 100.f, 1e-3f) << "the knob shows the move";
  }
}

TEST_F(PlayerIntentTest, ThePadStickInsideItsDeadZoneAndAFingerAtTheCentreMoveNothing) {
  Input::SetGamepadConnected(true);
  Input::SetPadAxis(PadAxis::LeftY, -0.17f);  // the dead zone is 0.18
  w.Frame();
  EXPECT_EQ(Now().move, Vector2(0.f));
  Input::SetPadAxis(PadAxis::LeftY, -0.2f);
  w.Frame();
  EXPECT_GT(Now().move.y, 0.f);
  Input::SetPadAxis(PadAxis::LeftY, 0.f);
  Drag(1, {200, 200}, {200, 200});
  EXPECT_TRUE(stick->held());
  EXPECT_EQ(Now().move, Vector2(0.f));
}

TEST_F(PlayerIntentTest, DiagonalKeysMoveAsFarAsTheStickGoes) {
  Input::SetKey(Key::W, true);
  Input::SetKey(Key::D, true);
  w.Frame();
  EXPECT_NEAR(glm::length(Now().move), 1.f, 1e-4f);
  EXPECT_NEAR(Now().move.x, Now().move.y, 1e-4f);
}

TEST_F(PlayerIntentTest, AFingerOnTheStickWinsOverTheKeysAndHandsThemBackWhenItLifts) {
  Input::SetKey(Key::W, true);
  w.Frame();
  EXPECT_NEAR(Now().move.y, 1.f, 1e-4f);
  Drag(1, {200, 200}, {300, 200});
  EXPECT_NEAR(Now().move.x, 1.f, 1e-4f);
  EXPECT_NEAR(Now().move.y, 0.f, 1e-4f);
  EXPECT_NEAR(stick->handle->anchoredPosition.x, 100.f, 1e-3f) << "the knob stays the finger's";
  Input::PointerUp(1, {300, 200});
  w.Frame();
  EXPECT_NEAR(Now().move.y, 1.f, 1e-4f);
  EXPECT_NEAR(stick->handle->anchoredPosition.y, 100.f, 1e-3f);
  Input::SetKey(Key::W, false);
  w.Frame();
  EXPECT_EQ(Now().move, Vector2(0.f));
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0.f));
}

TEST_F(PlayerIntentTest, TheTouchPadTheMouseLookAndThePadsRightStickGiveTheSameLook) {
  // The game's drag sensitivity is 0.05 look units a pixel: 10 pixels in a frame look half way.
  const std::vector<std::pair<const char*, std::function<void()>>> devices = {
      {"a finger on the touch pad",
       [this] {
         Drag(2, {800, 100}, {810, 100});
       }},
      {"the mouse on the open screen",
       [this] {
         Input::SetMousePosition({800, 600});
         Input::SetMouseButton(0, true);
         w.Frame();
         Input::SetMousePosition({810, 600});
         w.Frame();
       }},
      {"the pad's right stick",
       [this] {
         Input::SetGamepadConnected(true);
         Input::SetPadAxis(PadAxis::RightX, 0.18f + 0.5f * 0.82f);
         w.Frame();
       }},
  };
  for (const auto& [name, act] : devices) {
    SCOPED_TRACE(name);
    Input::Reset();
    events.ReleaseAll();
    w.Frame();
    act();
    EXPECT_NEAR(Now().look.x, 0.5f, 1e-4f);
    EXPECT_NEAR(Now().look.y, 0.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Horizontal_Touch"), 0.5f, 1e-4f);
  }
  // A finger or mouse that rests looks nowhere the next frame.
  Input::Reset();
  events.ReleaseAll();
  Drag(2, {800, 100}, {810, 100});
  w.Frame();
  EXPECT_EQ(Now().look, Vector2(0.f));
}

// The old path ran a key through the on-screen stick and the stick back into Input's axes.
TEST_F(PlayerIntentTest, TheWidgetsNeverWriteIntoInput) {
  Input::SetKey(Key::W, true);
  w.Frame();
  Input::SetKey(Key::W, false);
  Input::SetGamepadConnected(true);
  Input::SetPadAxis(PadAxis::LeftX, 1.f);
  Input::SetPadAxis(PadAxis::RightX, 1.f);
  w.Frame();
  Input::SetGamepadConnected(false);
  Drag(1, {200, 200}, {260, 240});
  Drag(2, {800, 100}, {830, 120});
  ASSERT_NE(Now().move, Vector2(0.f));
  ASSERT_NE(Now().look, Vector2(0.f));
  EXPECT_TRUE(axesWritten.empty()) << "the axis " << axesWritten.front() << " was written";
  for (const char* axis : {"Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch"})
    EXPECT_EQ(Input::DeviceAxis(axis), 0.f) << axis;
}

// Reads the intent in every physics step.
class IntentProbe : public Behaviour {
 public:
  void FixedUpdate() override { jumps.push_back(PlayerIntent::Current().stepPresses.jump); }
  std::vector<bool> jumps;
};

TEST_F(PlayerIntentTest, APressReachesExactlyOnePhysicsStepAndTheCameraKeysTheirFrame) {
  auto* probe = GameObject::Create("Probe")->AddComponent<IntentProbe>();
  w.Frame();
  probe->jumps.clear();
  Input::SetKey(Key::Space, true);
  w.world.Step(0.04f);  // two steps
  EXPECT_EQ(probe->jumps, (std::vector<bool>{true, false}));
  Input::SetKey(Key::Space, false);
  Input::SetKey(Key::Num1, true);
  w.world.Step(0.005f);  // no step: the press waits for the next one
  EXPECT_TRUE(Now().cameraPresses.firstPerson);
  EXPECT_FALSE(Now().cameraPresses.orbit);
  w.world.Step(0.02f);
  EXPECT_FALSE(Now().cameraPresses.firstPerson) << "a camera key goes with its frame";
  EXPECT_FALSE(probe->jumps.back());
}

TEST_F(PlayerIntentTest, AHeldIntentStandsInForTheDevicesUntilReleased) {
  Input::SetKey(Key::W, true);
  PlayerIntent held;
  held.move = {-1.f, 0.f};
  held.look = {0.25f, 0.f};
  held.stepPresses.jump = true;
  PlayerIntent::Hold(held);
  w.Frame();
  EXPECT_EQ(Now().move, held.move);
  EXPECT_TRUE(Now().stepPresses.jump);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.25f);
  PlayerIntent::Release();
  w.Frame();
  EXPECT_NEAR(Now().move.y, 1.f, 1e-4f);
  EXPECT_FALSE(Now().stepPresses.jump);
}

}  // namespace
}  // namespace mc::test
