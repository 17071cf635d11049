// The web build's played loop: the browser calls one frame per animation frame
// (emscripten_set_main_loop), so the page never blocks. Headless and scripted runs (node) keep
// the ordinary loop of FrameLoop.cpp.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <functional>
#include <optional>

#include "engine/app/FrameLoop.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// web/src/library-mechcity.js: tell the page that the first frame is on the canvas, and that
// the game has ended.
extern "C" void mc_web_first_frame();
extern "C" void mc_web_game_ended(int code);

namespace mc {

namespace {

using Clock = std::chrono::steady_clock;

// The page tells when it was hidden (the browser stops calling frames meanwhile): the time away
// is not play, and the frame after it counts as one ordinary frame. Every other frame counts
// whole, however slow (the world caps each step's game time), so the game never crawls on a slow
// device. A gap this long is taken for time away even if the page never said so.
constexpr float kHiddenGap = 5.f;

struct BrowserFrames {
  World* world = nullptr;
  std::function<void()> beforeFrame;
  std::optional<double> quitAfter;
  float fixedDt = 1.f / 60.f;
  Clock::time_point last;
  bool drawn = false;
  bool ended = false;
  bool wasHidden = false;
};

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
  if (event->hidden) static_cast<BrowserFrames*>(arg)->wasHidden = true;
  return EM_FALSE;
}

void Finish(BrowserFrames& f) {
  f.ended = true;
  emscripten_cancel_main_loop();
  mc_web_game_ended(f.world->exitCode());
}

void StepOnce(void* arg) {
  auto& f = *static_cast<BrowserFrames*>(arg);
  if (f.ended) return;
  if (f.world->finished()) return Finish(f);
  if (f.beforeFrame) f.beforeFrame();
  if (f.quitAfter && Time::unscaledTime + f.fixedDt / 2 >= *f.quitAfter) Application::Quit();
  const auto now = Clock::now();
  float dt = std::chrono::duration<float>(now - f.last).count();
  f.last = now;
  if (f.wasHidden || dt > kHiddenGap) dt = f.fixedDt;
  f.wasHidden = false;
  f.world->Step(dt);
  if (!f.drawn) {
    f.drawn = true;
    mc_web_first_frame();
  }
  if (f.world->finished()) Finish(f);
}

}  // namespace

void FrameLoop::RunBrowserFrames(const std::function<void()>& beforeFrame) {
  // Lives as long as the page, like the world: the stack below the main loop is never unwound.
  auto* frames = new BrowserFrames;
  frames->world = &world_;
  frames->beforeFrame = beforeFrame;
  frames->quitAfter = options_.quitAfter;
  frames->fixedDt = 1.f / static_cast<float>(options_.fps);
  frames->last = Clock::now();
  emscripten_set_visibilitychange_callback(frames, EM_FALSE, OnVisibility);
  // 0 fps: the browser's own pace (requestAnimationFrame). Does not return.
  emscripten_set_main_loop_arg(StepOnce, frames, 0, 1);
}

}  // namespace mc
