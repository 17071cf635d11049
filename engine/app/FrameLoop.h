#pragma once
// Steps a world frame after frame until it finishes.
//
// Headless and scripted runs step exactly 1/fps seconds a frame, so every run with the same
// seed and input is identical. A played window follows the clock, at most fps frames a second,
// and leaves the time spent waiting for the window to come back out of the frame time.
#include <functional>
#include <optional>
#include <utility>

namespace mc {

class Platform;
class World;

struct FrameLoopOptions {
  int fps = 60;
  // Follow the clock (a played window) instead of stepping 1/fps.
  bool realTime = false;
  // Quit once this many seconds of unscaled time have passed (one more frame delivers it).
  std::optional<double> quitAfter;
};

class FrameLoop {
 public:
  FrameLoop(World& world, Platform& platform, const FrameLoopOptions& options);

  // Runs frames until the world has finished. `beforeFrame` runs before each one (the
  // scenario script's turn).
  void Run(const std::function<void()>& beforeFrame = {});
  // Each frame goes through `through`, when set, instead of straight to the world (a recording
  // notes it, a replay gives the recorded length and input); it calls `step` once with the
  // frame's length.
  using StepThrough = std::function<void(float dt, const std::function<void(float)>& step)>;
  void SetStepThrough(StepThrough through) { stepThrough_ = std::move(through); }

 private:
  World& world_;
  Platform& platform_;
  FrameLoopOptions options_;
  StepThrough stepThrough_;
};

}  // namespace mc
