// The frame loop of a headless run: exact steps of 1/fps, the script's turn before each frame,
// and the two ways a run ends (the quit-after time, the game quitting).
#include "engine/app/FrameLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// Notes the length of every frame; quits the game on frame `quitOnFrame` if set.
class FrameRecorder : public Behaviour {
 public:
  std::vector<float> frames;
  int quitOnFrame = -1;
  void Update() override {
    frames.push_back(Time::unscaledDeltaTime);
    if (static_cast<int>(frames.size()) == quitOnFrame) Application::Quit(3);
  }
};

struct HeadlessRun {
  TestWorld tw;
  std::unique_ptr<Platform> platform = Platform::Create({.headless = true});
  FrameRecorder* recorder = GameObject::Create("recorder")->AddComponent<FrameRecorder>();
  std::vector<std::uint64_t> framesSeenBeforeEach;

  void Loop(const FrameLoopOptions& options) {
    FrameLoop loop(tw.world, *platform, options);
    loop.Run([&] { framesSeenBeforeEach.push_back(Time::frameCount); });
  }
};

TEST(FrameLoop, HeadlessFramesLastExactlyOneOverFpsUntilTheQuitAfterTime) {
  struct Case {
    int fps;
    double quitAfter;
  } cases[] = {{60, 1.0}, {50, 0.5}, {30, 2.0}, {60, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, quit after " << c.quitAfter << " s");
    HeadlessRun run;
    run.Loop({.fps = c.fps, .realTime = false, .quitAfter = c.quitAfter});
    EXPECT_TRUE(run.tw.world.finished());
    const float dt = 1.f / static_cast<float>(c.fps);
    const auto& frames = run.recorder->frames;
    ASSERT_FALSE(frames.empty());
    for (float f : frames) ASSERT_EQ(f, dt);
    // Frames up to the time, and one more that delivers the quit.
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(std::lround(c.quitAfter * c.fps)) + 1);
    // The script's turn comes before every frame, and before that frame's step.
    ASSERT_EQ(run.framesSeenBeforeEach.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
      EXPECT_EQ(run.framesSeenBeforeEach[i], i) << "turn " << i;
  }
}

TEST(FrameLoop, WhenTheGameQuitsTheLoopEndsAfterThatFrameWithItsExitCode) {
  HeadlessRun run;
  run.recorder->quitOnFrame = 10;
  run.Loop({.fps = 60, .realTime = false, .quitAfter = std::nullopt});
  EXPECT_EQ(run.recorder->frames.size(), 10u) << "no quit-after time: only the game ends it";
  EXPECT_EQ(run.tw.world.exitCode(), 3);
}

}  // namespace
}  // namespace mc::test
