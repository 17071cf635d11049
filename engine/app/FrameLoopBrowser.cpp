// The web build's played loop: the browser calls one frame per animation frame
// (emscripten_set_main_loop), so the page never blocks. Headless and scripted runs (node) keep
// the ordinary loop of FrameLoop.cpp.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/app/BrowserFrameTime.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// web/src/library-mechcity.js: tell the page that the first frame is on the canvas, and that
// the game has ended; ask it whether it holds the game (it shows something over it).
extern "C" void mc_web_first_frame();
extern "C" void mc_web_game_ended(int code);
extern "C" int mc_web_held();

namespace mc {

namespace {

using Clock = std::chrono::steady_clock;

// A gap this long between frames is time away, said or not.
constexpr float kHiddenGap = 5.f;

double Now() {
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

struct BrowserFrames {
  World* world = nullptr;
  std::function<void()> beforeFrame;
  std::optional<double> quitAfter;
  float fixedDt = 1.f / 60.f;
  std::unique_ptr<BrowserFrameTime> time;
  bool drawn = false;
  bool ended = false;
};

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
  if (event->hidden) static_cast<BrowserFrames*>(arg)->time->WentAway();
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
  // Held (the page shows something over the game): no game time passes, nothing is drawn.
  const std::optional<float> dt = f.time->Frame(Now(), mc_web_held() != 0);
  if (!dt) return;
  f.world->Step(*dt);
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
  frames->time = std::make_unique<BrowserFrameTime>(frames->fixedDt, kHiddenGap, Now());
  emscripten_set_visibilitychange_callback(frames, EM_FALSE, OnVisibility);
  // 0 fps: the browser's own pace (requestAnimationFrame). Does not return.
  emscripten_set_main_loop_arg(StepOnce, frames, 0, 1);
}

}  // namespace mc
