// Pointers, the mouse as finger 0, named buttons from the binding table and the gamepad.
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class InputTest : public UiFixture {};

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

TEST_F(InputTest, GamepadSticksDriveJoystickAndLookWithADeadZone) {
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

}  // namespace
}  // namespace mc::test
