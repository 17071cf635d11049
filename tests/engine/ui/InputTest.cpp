// Pointers, the mouse as finger 0, named buttons from the binding table, the gamepad, the edges
// a physics step reads, and capturing a key for rebinding.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class InputTest : public UiFixture {};

// What each physics step saw of Space and of the pad's A, through the named button and the key.
class StepProbe : public Behaviour {
 public:
  struct Seen {
    bool down, up, jump, pad;
  };
  std::vector<Seen> steps;
  void FixedUpdate() override {
    steps.push_back({Input::GetKeyDownSinceStep(Key::Space), Input::GetKeyUpSinceStep(Key::Space),
                     Input::GetButtonDownSinceStep("Jump"),
                     Input::GetPadButtonDownSinceStep(PadButton::A)});
  }
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  Input::PointerDown(7, {10, 10});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  tw.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::PointerMove(7, {15, 12});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 2));
  tw.Frame();
  Input::PointerUp(7, {15, 12});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  tw.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range reads as an empty touch";
}

TEST_F(InputTest, MouseIsFingerZeroAndOtherButtonsAreNot) {
  Input::SetMousePosition({100, 50});
  Input::SetMouseButton(1, true);
  EXPECT_EQ(Input::touchCount(), 0);
  Input::SetMouseButton(0, true);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  tw.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::SetMousePosition({120, 50});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 50));
  Input::SetMouseButton(0, false);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, NamedButtonsComeFromTheTable) {
  Input::SetKey(Key::Space, true);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("jump"));
  tw.Frame();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  Input::SetKey(Key::Space, false);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  Input::SetPadButton(PadButton::Back, true);
  EXPECT_TRUE(Input::GetButtonDown("Cancel")) << "the pad's back button is the back key too";
  EXPECT_FALSE(Input::GetButton("NoSuchButton"));

  // Rebinding at start-up: "Jump" on the pad's A button as well.
  Bindings().buttons[0].pads.push_back(PadButton::A);
  Input::SetPadButton(PadButton::A, true);
  EXPECT_TRUE(Input::GetButton("Jump"));
  Bindings().buttons[0].pads.pop_back();
}

TEST_F(InputTest, GamepadSticksDriveTheMoveAndLookAxesWithADeadZone) {
  auto* o = Element("Joystick", {0, 0}, {200, 200});
  o->AddComponent<Image>();
  o->AddComponent<VirtualJoystick>();
  Input::SetGamepadConnected(true);
  Input::SetPadAxis(PadAxis::LeftY, -0.1f);  // inside the dead zone
  tw.Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  Input::SetPadAxis(PadAxis::LeftY, -1.f);  // SDL reports up as negative
  tw.Frame();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
  Input::SetPadAxis(PadAxis::RightX, 0.6f);
  tw.Frame();
  EXPECT_GT(Input::GetAxis("Horizontal_Touch"), 0.4f);
  // Unplugged: the sticks let go and the axes return to rest.
  Input::SetGamepadConnected(false);
  tw.Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
}

// A press reaches exactly one physics step: kept through frames that run none, and seen by the
// first of two steps in one frame only. The frame edges (GetKeyDown) stay per frame.
TEST_F(InputTest, StepEdgesReachExactlyOneFixedStep) {
  const float fixed = Time::fixedDeltaTime;
  auto* probe = GameObject::Create("Probe")->AddComponent<StepProbe>();
  tw.world.Step(fixed);  // line the step clock up with the frames
  probe->steps.clear();

  // Pressed and released within one frame that runs no step: the next step still sees both.
  Input::SetKey(Key::Space, true);
  Input::SetKey(Key::Space, false);
  Input::SetPadButton(PadButton::A, true);
  tw.world.Step(fixed * 0.4f);
  EXPECT_TRUE(probe->steps.empty());
  EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "the frame edge is gone with its frame";
  tw.world.Step(fixed * 0.7f);
  ASSERT_EQ(probe->steps.size(), 1u);
  EXPECT_TRUE(probe->steps[0].down);
  EXPECT_TRUE(probe->steps[0].up);
  EXPECT_TRUE(probe->steps[0].jump);
  EXPECT_TRUE(probe->steps[0].pad);
  // ...and no later step sees it again.
  tw.world.Step(fixed);
  ASSERT_EQ(probe->steps.size(), 2u);
  EXPECT_FALSE(probe->steps[1].down);
  EXPECT_FALSE(probe->steps[1].jump);
  EXPECT_FALSE(probe->steps[1].pad);

  // A frame with two steps: the first sees the press, the second does not.
  probe->steps.clear();
  Input::SetKey(Key::Space, true);
  tw.world.Step(fixed * 2.f);
  ASSERT_EQ(probe->steps.size(), 2u);
  EXPECT_TRUE(probe->steps[0].down);
  EXPECT_FALSE(probe->steps[1].down);
  EXPECT_TRUE(Input::GetKey(Key::Space)) << "still held";
  Input::SetKey(Key::Space, false);
  Input::SetPadButton(PadButton::A, false);
}

TEST_F(InputTest, DiscardedStepEdgesReachNoStep) {
  const float fixed = Time::fixedDeltaTime;
  auto* probe = GameObject::Create("Probe")->AddComponent<StepProbe>();
  tw.world.Step(fixed);
  probe->steps.clear();
  Input::SetKey(Key::Space, true);
  Input::DiscardStepEdges();  // a menu took the press
  EXPECT_TRUE(Input::GetKeyDown(Key::Space)) << "the menu's own frame edge stays";
  tw.world.Step(fixed);
  ASSERT_EQ(probe->steps.size(), 1u);
  EXPECT_FALSE(probe->steps[0].down);
  EXPECT_FALSE(probe->steps[0].jump);
  Input::SetKey(Key::Space, false);
}

// A captured key is the new binding, not a press: nothing else sees it go down or come up.
TEST_F(InputTest, CaptureTakesTheNextKeyAndHidesIt) {
  Input::SetKey(Key::Return, true);  // held before the capture: does not count
  Input::BeginKeyCapture();
  EXPECT_TRUE(Input::capturingKeys());
  Input::SetKey(Key::Return, false);
  Input::SetKey(Key::Escape, true);
  EXPECT_FALSE(Input::capturingKeys());
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDownSinceStep(Key::Escape));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  EXPECT_FALSE(Input::GetKey(Key::Escape)) << "not even held";
  EXPECT_FALSE(Input::GetButton("Cancel"));
  EXPECT_EQ(Input::TakeCapturedKey(), std::optional<mc::Key>(mc::Key::Escape));
  EXPECT_EQ(Input::TakeCapturedKey(), std::nullopt) << "taken once";
  tw.Frame();
  Input::SetKey(Key::Escape, false);
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape)) << "its release is swallowed too";
  EXPECT_FALSE(Input::GetKeyUpSinceStep(Key::Escape));

  // After the capture, and after a cancelled one, keys are keys again.
  Input::SetKey(Key::Escape, true);
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  Input::SetKey(Key::Escape, false);
  Input::BeginKeyCapture();
  Input::CancelKeyCapture();
  Input::SetKey(Key::Space, true);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_EQ(Input::TakeCapturedKey(), std::nullopt);
  Input::SetKey(Key::Space, false);
}

TEST_F(InputTest, KeyAndPadNames) {
  for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
    auto b = static_cast<PadButton>(i);
    EXPECT_EQ(PadButtonFromName(PadButtonName(b)), b) << PadButtonName(b);
  }
  EXPECT_EQ(PadButtonFromName("leftshoulder"), PadButton::LeftShoulder);
  EXPECT_EQ(PadButtonFromName("Jump"), std::nullopt);
  EXPECT_EQ(PadButtonFromName(""), std::nullopt);
  EXPECT_EQ(PadAxisFromName("RightY"), PadAxis::RightY);
  EXPECT_EQ(PadAxisFromName("Vertical"), std::nullopt);
  for (int i = 1; i < static_cast<int>(mc::Key::Count); ++i) {
    auto k = static_cast<mc::Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  EXPECT_EQ(KeyFromName("Banana"), Key::Unknown);
  EXPECT_EQ(KeyName(Key::Count), "Unknown");
}

}  // namespace
}  // namespace mc::test
