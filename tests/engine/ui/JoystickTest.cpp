// The virtual joystick and the touch pad report their finger and draw; release returns them to
// rest. Neither writes into Input: what they report is the game's to read.
#include <vector>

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
    // Whatever reaches Input's device side while the widgets work.
    Input::SetObserver([this](const InputEvent& e) {
      if (e.kind == InputEvent::Kind::Axis) axesWritten.push_back(e.axis);
    });
  }
  void TearDown() override {
    Input::SetObserver(nullptr);
    UiFixture::TearDown();
  }
  Vector2 DeviceStick() const {
    return {Input::DeviceAxis("Horizontal"), Input::DeviceAxis("Vertical")};
  }

  VirtualJoystick* stick = nullptr;
  int drags = 0;
  std::vector<std::string> axesWritten;
};

TEST_F(JoystickTest, DragReportsTheFingerWithinTheRangeAndReleaseCentres) {
  Down({200, 200});
  Move({250, 200});
  EXPECT_NEAR(stick->deflection().x, 0.5f, 1e-4f);
  EXPECT_NEAR(stick->deflection().y, 0.f, 1e-4f);
  Move({200, 400});  // beyond the range: full deflection, length 1
  EXPECT_NEAR(stick->deflection().y, 1.f, 1e-4f);
  Move({400, 400});
  EXPECT_NEAR(glm::length(stick->deflection()), 1.f, 1e-4f);
  EXPECT_NEAR(stick->handle->anchoredPosition.x, 100 * stick->deflection().x, 1e-3f);
  EXPECT_GE(drags, 3);
  EXPECT_EQ(DeviceStick(), Vector2(0.f)) << "the finger is the stick's, not a device's";
  Up({400, 400});
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->deflection(), Vector2(0.f));
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0.f));
  EXPECT_TRUE(axesWritten.empty()) << "the stick wrote the axis " << axesWritten.front();
}

TEST_F(JoystickTest, ReleaseOperationAndHidingCentreAHeldStick) {
  Down({200, 200});
  Move({300, 200});
  stick->PointerUp();  // the game lifts the finger for the player (pick-up, tutorial)
  EXPECT_EQ(stick->deflection(), Vector2(0.f));
  Move({310, 200});
  EXPECT_EQ(stick->deflection(), Vector2(0.f)) << "the same finger does not grab it back";
  Up({310, 200});

  Down({200, 200});
  Move({200, 100});
  EXPECT_NEAR(stick->deflection().y, -1.f, 1e-4f);
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(stick->deflection(), Vector2(0.f));
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0.f));
}

// Keys drive their axes in Input; the stick shows a deflection only when the game shows it one.
TEST_F(JoystickTest, ShownDeflectionsDrawTheKnobAndCountAsDragsUnlessAFingerHoldsIt) {
  Key(Key::W, true);
  EXPECT_NEAR(DeviceStick().y, 1.f, 1e-4f);
  EXPECT_EQ(stick->shown(), Vector2(0.f)) << "the stick follows no key by itself";
  EXPECT_EQ(drags, 0);

  stick->Show({0.f, 1.f});
  EXPECT_NEAR(stick->handle->anchoredPosition.y, 100.f, 1e-3f);
  EXPECT_EQ(drags, 1);
  stick->Show({0.f, 1.f});
  EXPECT_EQ(drags, 1) << "an unchanged deflection is no drag";
  stick->Show({2.f, 2.f});
  EXPECT_NEAR(glm::length(stick->shown()), 1.f, 1e-4f);
  EXPECT_EQ(drags, 2);
  stick->Show({0.f, 0.f});
  EXPECT_EQ(drags, 2) << "back to rest is no drag";
  EXPECT_EQ(stick->deflection(), Vector2(0.f)) << "a shown deflection is not a finger's";

  Down({200, 200});
  Move({250, 200});
  stick->Show({0.f, -1.f});
  EXPECT_NEAR(stick->shown().x, 0.5f, 1e-4f) << "the finger keeps the knob";
  Up({250, 200});
  Key(Key::W, false);
  EXPECT_EQ(DeviceStick(), Vector2(0.f));
  EXPECT_TRUE(axesWritten.empty());
}

TEST_F(JoystickTest, TouchPadAndMouseLookReportMovementPerFrame) {
  auto* padObj = Element("TouchPad", {700, 0}, {580, 720});
  padObj->AddComponent<Image>()->color = Color::Clear();
  auto* pad = padObj->AddComponent<TouchPad>();
  pad->sensitivity = 0.01f;
  Down({800, 300}, 4);
  Move({850, 280}, 4);
  EXPECT_NEAR(pad->drag().x, 0.5f, 1e-4f);
  EXPECT_NEAR(pad->drag().y, -0.2f, 1e-4f);
  tw.Frame();  // resting finger: no turn
  EXPECT_EQ(pad->drag().x, 0.f);
  Move({1000, 280}, 4);
  EXPECT_EQ(pad->drag().x, 1.f);
  Up({1000, 280}, 4);
  EXPECT_EQ(pad->drag(), Vector2(0.f));

  // With no touch pad, a drag on the open right half of the screen does the same.
  padObj->SetActive(false);
  Input::SetMousePosition({900, 300});
  Input::SetMouseButton(0, true);
  tw.Frame();
  Input::SetMousePosition({904, 300});
  tw.Frame();
  EXPECT_GT(events.freeLook().x, 0.f);
  tw.Frame();
  EXPECT_EQ(events.freeLook(), Vector2(0.f)) << "a resting mouse looks nowhere";
  Input::SetMouseButton(0, false);
  tw.Frame();
  EXPECT_EQ(events.freeLook(), Vector2(0.f));
  // The left half does not look around.
  Input::SetMousePosition({300, 600});
  Input::SetMouseButton(0, true);
  tw.Frame();
  Input::SetMousePosition({340, 600});
  tw.Frame();
  EXPECT_EQ(events.freeLook(), Vector2(0.f));
  Input::SetMouseButton(0, false);
  tw.Frame();
  EXPECT_EQ(Input::DeviceAxis("Horizontal_Touch"), 0.f);
  EXPECT_TRUE(axesWritten.empty());
}

}  // namespace
}  // namespace mc::test
