// A held button looks pushed in (darker, its contents sunk) and comes back exactly as it was
// when let go, inside or outside, or when it goes away while held; a tap or a disabled button
// never leaves it down.
#include "engine/ui/PressedLook.h"

#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class PressedLookTest : public UiFixture {
 protected:
  void SetUp() override {
    button = MakeButton("play", {100, 100}, {200, 80});
    look = button->gameObject()->AddComponent<PressedLook>();
    caption =
        Element("Label", {20, 20}, {160, 40}, &button->transform())->GetComponent<RectTransform>();
    rest = caption->anchoredPosition.y;
  }
  float Drop() const { return rest - caption->anchoredPosition.y; }

  Button* button = nullptr;
  PressedLook* look = nullptr;
  RectTransform* caption = nullptr;
  float rest = 0.f;
};

TEST_F(PressedLookTest, HeldSinksAndDarkensReleasedComesBack) {
  EXPECT_EQ(button->tint(), button->colors.normalColor);
  Down({200, 140});
  EXPECT_TRUE(look->sunk());
  EXPECT_FLOAT_EQ(Drop(), look->sink);
  EXPECT_EQ(button->tint(), button->colors.pressedColor);
  EXPECT_LT(button->tint().r, button->colors.normalColor.r);
  tw.Frames(3);  // held on: it sinks once, not once a frame
  EXPECT_FLOAT_EQ(Drop(), look->sink);
  Up({200, 140});
  EXPECT_FALSE(look->sunk());
  EXPECT_FLOAT_EQ(Drop(), 0.f);
  EXPECT_EQ(button->tint(), button->colors.normalColor);
}

TEST_F(PressedLookTest, LiftedOutsideOrHiddenWhileHeldComesBack) {
  Down({200, 140});
  Move({900, 600});
  EXPECT_TRUE(look->sunk()) << "a finger dragged off still holds the button";
  Up({900, 600});
  EXPECT_FLOAT_EQ(Drop(), 0.f);

  Down({200, 140});
  ASSERT_TRUE(look->sunk());
  button->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(Drop(), 0.f);
  button->gameObject()->SetActive(true);
  tw.Frame();
  EXPECT_FALSE(look->sunk());
  EXPECT_FLOAT_EQ(Drop(), 0.f);
}

TEST_F(PressedLookTest, ATapOrADisabledButtonNeverSinks) {
  button->Click();
  tw.Frame();
  EXPECT_FALSE(look->sunk());
  EXPECT_FLOAT_EQ(Drop(), 0.f);
  button->interactable = false;
  Down({200, 140});
  EXPECT_FALSE(look->sunk());
  EXPECT_FLOAT_EQ(Drop(), 0.f);
  Up({200, 140});
}

}  // namespace
}  // namespace mc::test
