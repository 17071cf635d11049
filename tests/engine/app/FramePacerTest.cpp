// How a played window is paced: vsync alone where the display holds the frames, the frame
// limiter where it does not (no vsync, a driver that ignores it, a display faster than wanted).
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

struct Frame {
  double work, present;
};

TEST(FramePacer, WaitsOnlyWhereTheDisplayDoesNotHoldTheFrames) {
  struct Case {
    const char* what;
    int fps;
    double refreshHz;
    bool vsync;
    Frame frame;
    double wait;  // after the frames have settled
  } cases[] = {
      // 60 Hz display, 60 wanted: the present waits for the refresh, the pacer adds nothing.
      {"vsync holds", 60, 60.0, true, {0.004, 0.0126}, 0.0},
      {"vsync holds a slow frame", 60, 60.0, true, {0.020, 0.0133}, 0.0},
      // The driver took the swap interval but presents at once: limit to the budget.
      {"vsync ignored", 60, 60.0, true, {0.004, 0.0002}, 1.0 / 60 - 0.0042},
      {"no vsync", 60, 60.0, false, {0.004, 0.0002}, 1.0 / 60 - 0.0042},
      {"unknown refresh", 60, 0.0, true, {0.004, 0.0002}, 1.0 / 60 - 0.0042},
      // A 144 Hz display holds frames to 6.9 ms; 60 are wanted, so the limiter still waits.
      {"display faster than wanted", 60, 144.0, true, {0.002, 0.0049}, 1.0 / 60 - 0.0069},
      // 30 wanted on a 60 Hz display: vsync alone would give 60.
      {"half the refresh wanted", 30, 60.0, true, {0.004, 0.0126}, 1.0 / 30 - 0.0166},
      // Slower than the budget without vsync: no wait at all.
      {"slow without vsync", 60, 60.0, false, {0.025, 0.0001}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer(c.fps, c.refreshHz, c.vsync);
    double wait = -1.0;
    for (int i = 0; i < 40; ++i) wait = pacer.AfterFrame(c.frame.work, c.frame.present);
    EXPECT_NEAR(wait, c.wait, 1e-6);
  }
}

TEST(FramePacer, FollowsTheDisplayWhenVsyncStartsOrStopsHolding) {
  FramePacer pacer(60, 60.0, true);
  auto run = [&](int n, Frame f) {
    double wait = 0.0;
    for (int i = 0; i < n; ++i) wait = pacer.AfterFrame(f.work, f.present);
    return wait;
  };
  // Until a few frames were seen it limits (a first frame cannot tell).
  EXPECT_NEAR(pacer.AfterFrame(0.004, 0.0126), 1.0 / 60 - 0.0166, 1e-6);
  EXPECT_FALSE(pacer.vsyncHolding());
  EXPECT_EQ(run(30, {0.004, 0.0126}), 0.0);
  EXPECT_TRUE(pacer.vsyncHolding());
  // One odd frame (the window was moved) does not flip it...
  run(1, {0.004, 0.0001});
  EXPECT_TRUE(pacer.vsyncHolding());
  // ...but a display that stops holding (the window went to a monitor without vsync) does.
  EXPECT_NEAR(run(30, {0.004, 0.0001}), 1.0 / 60 - 0.0041, 1e-6);
  EXPECT_FALSE(pacer.vsyncHolding());
  EXPECT_EQ(run(30, {0.004, 0.0126}), 0.0);
}

}  // namespace
}  // namespace mc
