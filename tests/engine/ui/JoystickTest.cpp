// The virtual joystick and the touch pad feed the named axes; release returns them to 0.
#include "engine/input/Input.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class JoystickTest : public UiFixture {
 protected:
  void SetUp() override {
    auto* o = Element("Joystick", {100, 100}, {200, 200});  // centre at 200,200
    o->AddComponent<Image>();
    stick = o->AddComponent<VirtualJoystick>();
    auto* knob = Element("Handle", {0, 0}, {60, 60}, &o->transform());
    auto* k = knob->GetComponent<RectTransform>();
    k->anchorMin = k->anchorMax = k->pivot = {0.5f, 0.5f};
    k->anchoredPosition = {0, 0};
    stick->handle = k;
    VirtualJoystick::OnResetRotation +=
        VirtualJoystick::ResetRotation::FromFunction([this] { ++drags; }, this);
  }
  Vector2 Axes() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }

  VirtualJoystick* stick = nullptr;
  int drags = 0;
};

TEST_F(JoystickTest, DragDrivesTheAxesWithinTheRangeAndReleaseCentres) {
  Down({200, 200});
  Move({250, 200});
  EXPECT_NEAR(Axes().x, 0.5f, 1e-4f);
  EXPECT_NEAR(Axes().y, 0.f, 1e-4f);
  Move({200, 400});  // beyond the range: full deflection, length 1
  EXPECT_NEAR(Axes().y, 1.f, 1e-4f);
  Move({400, 400});
  EXPECT_NEAR(glm::length(Axes()), 1.f, 1e-4f);
  EXPECT_NEAR(stick->handle->anchoredPosition.x, 100 * Axes().x, 1e-3f);
  EXPECT_GE(drags, 3);
  Up({400, 400});
  EXPECT_EQ(Axes(), Vector2(0.f));
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0.f));
}

TEST_F(JoystickTest, ReleaseOperationAndHidingCentreAHeldStick) {
  Down({200, 200});
  Move({300, 200});
  stick->PointerUp();  // the game lifts the finger for the player (pick-up, tutorial)
  EXPECT_EQ(Axes(), Vector2(0.f));
  Move({310, 200});
  EXPECT_EQ(Axes(), Vector2(0.f)) << "the same finger does not grab it back";
  Up({310, 200});

  Down({200, 200});
  Move({200, 100});
  EXPECT_NEAR(Axes().y, -1.f, 1e-4f);
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(Axes(), Vector2(0.f));
}

TEST_F(JoystickTest, KeysDriveTheStickAndHandItBack) {
  Key(Key::W, true);
  EXPECT_NEAR(Axes().y, 1.f, 1e-4f);
  Key(Key::A, true);
  EXPECT_NEAR(glm::length(Axes()), 1.f, 1e-4f);
  EXPECT_LT(Axes().x, 0.f);
  EXPECT_GE(drags, 2);
  Key(Key::W, false);
  Key(Key::A, false);
  EXPECT_EQ(Axes(), Vector2(0.f));

  // Without a joystick on screen the keys write the axes directly.
  stick->gameObject()->SetActive(false);
  Key(Key::Right, true);
  EXPECT_NEAR(Axes().x, 1.f, 1e-4f);
  Key(Key::Right, false);
  EXPECT_EQ(Axes(), Vector2(0.f));
}

TEST_F(JoystickTest, TouchPadAndMouseLookReportMovementPerFrame) {
  auto* padObj = Element("TouchPad", {700, 0}, {580, 720});
  padObj->AddComponent<Image>()->color = Color::Clear();
  auto* pad = padObj->AddComponent<TouchPad>();
  pad->sensitivity = 0.01f;
  Down({800, 300}, 4);
  Move({850, 280}, 4);
  EXPECT_NEAR(Input::GetAxis("Horizontal_Touch"), 0.5f, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Vertical_Touch"), -0.2f, 1e-4f);
  tw.Frame();  // resting finger: no turn
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
  Move({1000, 280}, 4);
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 1.f);
  Up({1000, 280}, 4);
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);

  // With no touch pad, a drag on the open right half of the screen does the same.
  padObj->SetActive(false);
  Input::SetMousePosition({900, 300});
  Input::SetMouseButton(0, true);
  tw.Frame();
  Input::SetMousePosition({904, 300});
  tw.Frame();
  EXPECT_GT(Input::GetAxis("Horizontal_Touch"), 0.f);
  Input::SetMouseButton(0, false);
  tw.Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
  // The left half does not look around.
  Input::SetMousePosition({300, 600});
  Input::SetMouseButton(0, true);
  tw.Frame();
  Input::SetMousePosition({340, 600});
  tw.Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
}

}  // namespace
}  // namespace mc::test
