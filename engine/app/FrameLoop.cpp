#include "engine/app/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/Platform.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

namespace {
using Clock = std::chrono::steady_clock;

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}
}  // namespace

FrameLoop::FrameLoop(World& world, Platform& platform, const FrameLoopOptions& options)
    : world_(world), platform_(platform), options_(options) {
  options_.fps = std::max(options_.fps, 1);
}

void FrameLoop::Run(const std::function<void()>& beforeFrame) {
  const float fixedDt = 1.f / static_cast<float>(options_.fps);
  const auto frameBudget = Seconds(fixedDt);
  auto last = Clock::now();
  while (!world_.finished()) {
    // Time spent waiting for the window (here, or in the frame's device step) is not play.
    if (options_.realTime) last += Seconds(platform_.WaitWhileUnfocused());
    if (beforeFrame) beforeFrame();
    // Half a frame of slack: summed float frame times fall just short of round values. The
    // frame that follows delivers the quit.
    if (options_.quitAfter && Time::unscaledTime + fixedDt / 2 >= *options_.quitAfter)
      Application::Quit();
    float dt = fixedDt;
    auto frameStart = Clock::now();
    if (options_.realTime) {
      dt = std::chrono::duration<float>(frameStart - last).count();
      last = frameStart;
    }
    if (stepThrough_)
      stepThrough_(dt, [this](float d) { world_.Step(d); });
    else
      world_.Step(dt);
    if (!options_.realTime) continue;
    last += Seconds(platform_.TakePausedSeconds());
    std::this_thread::sleep_until(frameStart + frameBudget);
  }
}

}  // namespace mc
