// Widgets made by the builder shortcuts work as the scenes expect; button animations scale.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ButtonAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

// The tests put widgets straight under the canvas of the 1280x720 screen and drive them with whole
// frames of finger input, so taps are given in screen pixels with y growing upward.
class WidgetBuilderTest : public UiFixture {};

TEST_F(WidgetBuilderTest, BuiltWidgetsAreHitAndLabelled) {
  Transform& root = canvasObject->transform();
  Button* b = ui::CreateButton(root, "FireButton", {1, 0}, {-100, 100}, {120, 120}, "FIRE");
  EXPECT_EQ(b->label(), "FIRE");
  // The anchor is the bottom-right corner, so the offset of -100 puts the button's pivot at x =
  // 1280 - 100 = 1180.
  EXPECT_EQ(EventSystem::HitTest({1180, 100}), b) << "the label does not steal the hit";

  Slider* s = ui::CreateSlider(root, "Lift", {0, 0.5f}, {200, 0}, {300, 30}, true);
  Vector2 c = s->GetComponent<RectTransform>()->screenRect().center();
  EXPECT_EQ(EventSystem::HitTest(c), s) << "its track image bubbles to the slider";
  Down({c.x, c.y + 150});  // the top of a vertical slider
  EXPECT_NEAR(s->value(), 1.f, 1e-4f);
  Up({c.x, c.y + 150});

  VirtualJoystick* j = ui::CreateJoystick(root, "Joystick", {0, 0}, {200, 200}, 200);
  // Anchored and pivoted at the bottom-left corner: the base spans 200..400.
  Down({300, 300});
  // The base's centre is 300, so 100 px to the right is half its width of 200 and gives full
  // deflection.
  Move({400, 300});
  EXPECT_NEAR(j->deflection().x, 1.f, 1e-4f);
  Up({400, 300});
  EXPECT_EQ(j->deflection(), Vector2(0.f));
  EXPECT_EQ(j->handle->anchoredPosition, Vector2(0.f));
}

TEST_F(WidgetBuilderTest, PulseRunsWhilePausedAndPressScaleFollowsTheButton) {
  Button* b =
      ui::CreateButton(canvasObject->transform(), "Play", {0.5f, 0.5f}, {0, 0}, {200, 80}, "PLAY");
  auto* pulse = b->gameObject()->AddComponent<ButtonAnimation>();
  // Nearly stopped game time stands in for a pause: a pulse driven by scaled time would hardly
  // grow in 60 frames.
  Time::timeScale = 0.00001f;
  float biggest = 1.f;
  for (int i = 0; i < 60; ++i) {
    tw.Frame();
    // Keeps the peak, since the last frame may fall anywhere in the pulse.
    biggest = std::max(biggest, b->transform().localScale().x);
  }
  // The scale is static and would carry over into later tests.
  Time::timeScale = 1.f;
  EXPECT_NEAR(biggest, 1.f + pulse->amplitude, 0.01f);
  pulse->SetEnabled(false);
  EXPECT_EQ(b->transform().localScale(), Vector3(1.f)) << "disabled, it leaves the size as it was";

  pulse->mode = ButtonAnimation::Mode::ScaleOnPress;
  pulse->SetEnabled(true);
  // The button is centred on the screen, at (640, 360).
  Down({640, 360});
  tw.Frames(30);
  EXPECT_NEAR(b->transform().localScale().x, pulse->pressedScale, 0.01f);
  Up({640, 360});
  tw.Frames(30);
  EXPECT_NEAR(b->transform().localScale().x, 1.f, 0.01f);
}

}  // namespace
}  // namespace mc::test
