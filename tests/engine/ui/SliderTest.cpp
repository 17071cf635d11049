// Sliders clamp, notify once per change, follow a dragging finger and move their fill.
#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class SliderTest : public UiFixture {
 protected:
  Slider* MakeSlider() {
    auto* o = Element("Lift", {100, 100}, {400, 40});
    o->AddComponent<Image>();
    auto* s = o->AddComponent<Slider>();
    auto* fill = Element("Fill", {0, 0}, {0, 0}, &o->transform());
    s->fillRect = fill->GetComponent<RectTransform>();
    s->OnValueChanged("FlyLiftValueChanged", [this](float v) { seen.push_back(v); });
    return s;
  }
  std::vector<float> seen;
};

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
  Slider* s = MakeSlider();
  s->SetValue(0.25f);
  s->SetValue(0.25f);
  s->SetValue(7.f);
  s->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f}));
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
  EXPECT_TRUE(s->Binds("FlyLiftValueChanged"));
  EXPECT_FALSE(s->Binds("Other"));
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.5f);
}

TEST_F(SliderTest, DraggingSetsTheValueAlongTheTrack) {
  Slider* s = MakeSlider();
  s->minValue = -1.f;
  s->maxValue = 1.f;
  Down({200, 120});  // a quarter of the way
  EXPECT_NEAR(s->value(), -0.5f, 1e-4f);
  Move({500, 120});
  Move({900, 120});  // past the end: clamped, no second notification for the same value
  EXPECT_NEAR(s->value(), 1.f, 1e-4f);
  Up({900, 120});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(s->dragging());

  s->direction = Slider::Direction::BottomToTop;
  Down({300, 110});  // a quarter of the height
  EXPECT_NEAR(s->value(), -0.5f, 1e-4f);
  Up({300, 110});

  s->interactable = false;
  Down({480, 120});
  EXPECT_NEAR(s->value(), -0.5f, 1e-4f);
}

}  // namespace
}  // namespace mc::test
