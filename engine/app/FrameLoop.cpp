/*
 * Steps the world until it finishes, taking each frame's length from fps or from a steady clock,
 * then sleeps for as long as the pacer asks. In real time, `last` marks where the next frame's
 * time begins, and focus waits are added to it so they stay out of dt. Present time is split from
 * work time because the pacer and the overlay treat them differently. A real-time web run leaves
 * for the browser's loop first.
 */
#include "engine/app/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/FramePacer.h"
#include "engine/app/Platform.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace mc {

namespace {
using Clock = std::chrono::steady_clock;

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}
float Milliseconds(Clock::duration d) {
  return std::chrono::duration<float, std::milli>(d).count();
}
}  // namespace

FrameLoop::FrameLoop(World& world, Platform& platform, const FrameLoopOptions& options)
    : world_(world), platform_(platform), options_(options) {
  // fps is a divisor in the frame length, so zero and negative rates become 1.
  options_.fps = std::max(options_.fps, 1);
}

void FrameLoop::Run(const std::function<void()>& beforeFrame) {
#ifdef __EMSCRIPTEN__
  if (options_.realTime) return RunBrowserFrames(beforeFrame);
#endif
  const float fixedDt = 1.f / static_cast<float>(options_.fps);
  FramePacer pacer(options_.fps, platform_.refreshRate(), platform_.vsync());
  DevOverlay& overlay = platform_.render().devOverlay;
  auto last = Clock::now();
  std::optional<Clock::time_point> previousStart;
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
    // Runs before lastWorkMs_ is overwritten, so the start-to-start interval is paired with the
    // work of the frame that just ended.
    if (previousStart) overlay.AddFrame(Milliseconds(frameStart - *previousStart), lastWorkMs_);
    previousStart = frameStart;
    if (stepThrough_)
      stepThrough_(dt, [this](float d) { world_.Step(d); });
    else
      world_.Step(dt);
    const double present = platform_.render().lastPresentSeconds();
    const double elapsed = std::chrono::duration<double>(Clock::now() - frameStart).count();
    lastWorkMs_ = static_cast<float>((elapsed - present) * 1000.0);
    if (!options_.realTime) continue;
    // A wait inside the step came after `last` was set. With a start at 10.0 s, a 3 s wait and the
    // next start at 13.02 s, dt is 0.02.
    last += Seconds(platform_.TakePausedSeconds());
    double wait = pacer.AfterFrame(elapsed - present, present);
    if (wait > 0.0) std::this_thread::sleep_until(frameStart + Seconds(elapsed + wait));
  }
}

}  // namespace mc
