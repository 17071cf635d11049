#pragma once
// Steps a world frame after frame until it finishes.
//
// Headless and scripted runs step exactly 1/fps seconds a frame, so every run with the same
// seed and input is identical. A played window follows the clock, paced by the display's vsync
// where it holds, else limited to fps frames a second (FramePacer), and leaves the time spent
// waiting for the window to come back out of the frame time. Every frame's time goes to the
// renderer's frame-time overlay.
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
  // In a browser tab the page owns the loop: the game steps once per animation frame
  // (FrameLoopBrowser.cpp, the web build only). Never returns.
  void RunBrowserFrames(const std::function<void()>& beforeFrame);

  World& world_;
  Platform& platform_;
  FrameLoopOptions options_;
  float lastWorkMs_ = 0.f;
  StepThrough stepThrough_;
};

}  // namespace mc
