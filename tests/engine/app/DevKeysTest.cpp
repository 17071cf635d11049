// The testers' keys of a --dev run: F3 shows the frame times (timing the passes while it
// does), F4 the reflection panel; without --dev the keys do nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Platform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

void Tap(TestWorld& tw, Key key) {
  Input::SetKey(key, true);
  tw.Frame();
  Input::SetKey(key, false);
  tw.Frame();
}

TEST(DevKeys, F3AndF4ToggleTheOverlayOnlyInDevRuns) {
  for (bool dev : {true, false}) {
    SCOPED_TRACE(dev ? "--dev" : "a player's run");
    TestWorld tw;
    auto platform = Platform::Create({.headless = true, .dev = dev});
    platform->Install(tw.world);
    DevOverlay& overlay = platform->render().devOverlay;
    Tap(tw, Key::F3);
    EXPECT_EQ(overlay.showFrameTimes, dev);
    EXPECT_EQ(platform->render().profilePasses, dev);
    EXPECT_FALSE(overlay.showReflection);
    Tap(tw, Key::F4);
    EXPECT_EQ(overlay.showReflection, dev);
    Tap(tw, Key::F3);
    EXPECT_FALSE(overlay.showFrameTimes);
    EXPECT_FALSE(platform->render().profilePasses);
    EXPECT_EQ(overlay.visible(), dev);
  }
}

TEST(DevOverlayHistory, KeepsTheLastFramesAndTheirAverages) {
  DevOverlay o;
  EXPECT_EQ(o.averageMs(), 0.f);
  for (int i = 0; i < 200; ++i) o.AddFrame(i < 100 ? 40.f : 10.f, 5.f);
  EXPECT_EQ(o.frameTimes().size(), DevOverlay::kHistory);
  // The last 120 frames: 20 slow ones and 100 quick ones.
  EXPECT_FLOAT_EQ(o.worstMs(), 40.f);
  EXPECT_NEAR(o.averageMs(), (20 * 40.f + 100 * 10.f) / 120.f, 1e-4f);
  EXPECT_FLOAT_EQ(o.averageWorkMs(), 5.f);
}

}  // namespace
}  // namespace mc::test
