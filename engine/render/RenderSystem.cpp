/*
 * Runs one frame through a backend: decides whether the frame is wanted, passes the settings down,
 * draws, copies the counters out, serves picture requests and then presents. A screenshot or
 * capture request only sets state, so its picture exists after a later Render call that draws.
 * Both kinds of request share a single pixel read.
 */
#include "engine/render/RenderSystem.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/render/detail/RenderBackend.h"

namespace mc {

RenderSystem::RenderSystem(std::unique_ptr<detail::RenderBackend> backend)
    : backend_(std::move(backend)) {
  // A null backend is replaced by a NullBackend, so the other methods can use backend_ without
  // checking it.
  if (!backend_) backend_ = std::make_unique<detail::NullBackend>();
}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::hasGpu() const {
  return backend_->hasGpu();
}

void RenderSystem::ScheduleScreenshot(std::string path, double atSeconds) {
  shotPath_ = std::move(path);
  shotAt_ = atSeconds;
  // A new request replaces the previous one, even if that one is still pending.
  shotState_ = ShotState::Pending;
  if (!hasGpu()) {
    // Said plainly rather than leaving the caller waiting for a file that never comes.
    Log::Error("screenshot: no renderer in this run, " + shotPath_ + " will not be written");
    shotState_ = ShotState::Failed;
  }
}

void RenderSystem::Render() {
  // The tiny slack lets a clock that rounds to just below the requested time still count as due.
  bool shotDue = shotState_ == ShotState::Pending && Time::unscaledTime + 1e-9 >= shotAt_;
  // A skipped frame leaves the statistics and the presented count as they were.
  if (!drawEveryFrame && !shotDue && !captureNext_) return;
  detail::FrameStats fs;
  backend_->SetProfiling(profilePasses);
  backend_->SetErrorChecks(checkErrors);
  backend_->SetDevOverlay(devOverlay.visible() ? &devOverlay : nullptr);
  backend_->Draw(clearOnly, fs);
  stats_ = Stats{};
  stats_.drawCalls = fs.drawCalls;
  stats_.triangles = fs.triangles;
  stats_.groupParts = fs.groupParts;
  stats_.textureViewDraws = fs.textureViewDraws;
  stats_.shadowDraws = fs.shadowDraws;
  stats_.reflectionDraws = fs.reflectionDraws;
  stats_.sceneDraws = fs.sceneDraws;
  stats_.uiDraws = fs.uiDraws;
  stats_.postDraws = fs.postDraws;
  stats_.meshesDrawn = fs.meshesDrawn;
  stats_.meshesCulled = fs.meshesCulled;
  stats_.particles = fs.particles;
  stats_.uiElements = fs.uiElements;
  stats_.uiQuads = fs.uiQuads;
  stats_.shadowCasters = fs.shadowCasters;
  stats_.shadowCached = fs.shadowCached;
  stats_.shadowRebaked = fs.shadowRebaked;
  stats_.reflections = fs.reflections;
  stats_.textureViews = fs.textureViews;
  stats_.trails = fs.trails;
  stats_.overdraw = fs.overdraw;
  stats_.prepass = fs.prepass;
  stats_.glErrors = fs.glErrors;
  stats_.textureViewsMs = fs.textureViewsMs;
  stats_.shadowMs = fs.shadowMs;
  stats_.reflectionMs = fs.reflectionMs;
  stats_.sceneMs = fs.sceneMs;
  stats_.uiMs = fs.uiMs;
  stats_.postMs = fs.postMs;
  if (shotDue || captureNext_) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Read before Present, because a buffer swap need not keep the drawn image.
    bool ok = backend_->ReadPixels(px, w, h);
    if (captureNext_) {
      // Cleared even when the read fails, so each request gets one try and frame_ keeps any older
      // picture.
      captureNext_ = false;
      if (ok) {
        frame_ = px;
        frameW_ = w;
        frameH_ = h;
      }
    }
    if (shotDue) {
      ok = ok && WritePng(shotPath_, px, w, h);
      shotState_ = ok ? ShotState::Written : ShotState::Failed;
      if (ok)
        Log::Info("screenshot: wrote " + shotPath_);
      else
        Log::Error("screenshot: failed to capture " + shotPath_);
    }
  }
  auto presentStart = std::chrono::steady_clock::now();
  backend_->Present(syncEachFrame);
  ++framesPresented_;
  presentSeconds_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - presentStart).count();
}

bool RenderSystem::ReadFrame(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  if (frame_.empty()) return false;
  rgba = frame_;
  w = frameW_;
  h = frameH_;
  return true;
}

}  // namespace mc
