// The game time of the browser's frames: whole frames while shown, nothing while the page holds
// the game, and one ordinary frame after time away or held.
#include "engine/app/BrowserFrameTime.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {
constexpr float kOrdinary = 1.f / 60.f;
constexpr float kGap = 5.f;
}  // namespace

TEST(BrowserFrameTime, FramesCountWholeUntilTheGapOrTimeAway) {
  BrowserFrameTime t(kOrdinary, kGap, 100.0);
  // A slow frame plays all of its time, up to the gap that counts as time away.
  EXPECT_NEAR(*t.Frame(100.25, false), 0.25f, 1e-4f);
  EXPECT_NEAR(*t.Frame(104.75, false), 4.5f, 1e-4f);
  EXPECT_FLOAT_EQ(*t.Frame(110.0, false), kOrdinary);
  // Said to be away: the next frame is ordinary however short the gap, and the one after whole.
  t.WentAway();
  EXPECT_FLOAT_EQ(*t.Frame(111.0, false), kOrdinary);
  EXPECT_NEAR(*t.Frame(111.5, false), 0.5f, 1e-4f);
}

TEST(BrowserFrameTime, AHeldPagePlaysNothingAndComesBackWithOneOrdinaryFrame) {
  BrowserFrameTime t(kOrdinary, kGap, 0.0);
  ASSERT_TRUE(t.Frame(0.02, false).has_value());
  // Held for three seconds of frames (a phone turned upright): none of them plays.
  double now = 0.02;
  for (int i = 0; i < 180; ++i) EXPECT_FALSE(t.Frame(now += 1.0 / 60.0, true).has_value());
  // Sideways again: one ordinary frame, not the three seconds held.
  EXPECT_FLOAT_EQ(*t.Frame(now + 0.5, false), kOrdinary);
  EXPECT_NEAR(*t.Frame(now + 0.52, false), 0.02f, 1e-4f);
}
