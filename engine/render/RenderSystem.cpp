#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/render/detail/RenderBackend.h"

namespace mc {

RenderSystem::RenderSystem(std::unique_ptr<detail::RenderBackend> backend)
    : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<detail::NullBackend>();
}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::hasGpu() const {
  return backend_->hasGpu();
}

void RenderSystem::ScheduleScreenshot(std::string path, double atSeconds) {
  shotPath_ = std::move(path);
  shotAt_ = atSeconds;
  shotState_ = ShotState::Pending;
  if (!hasGpu()) {
    // Said plainly rather than leaving the caller waiting for a file that never comes.
    Log::Error("screenshot: no renderer in this run, " + shotPath_ + " will not be written");
    shotState_ = ShotState::Failed;
  }
}

void RenderSystem::Render() {
  bool shotDue = shotState_ == ShotState::Pending && Time::unscaledTime + 1e-9 >= shotAt_;
  if (!drawEveryFrame && !shotDue && !captureNext_) return;
  detail::FrameStats fs;
  backend_->Draw(clearOnly, fs);
  stats_ = Stats{fs.drawCalls, fs.meshesDrawn, fs.meshesCulled, fs.particles, fs.uiElements};
  if (shotDue || captureNext_) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    bool ok = backend_->ReadPixels(px, w, h);
    if (captureNext_) {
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
  backend_->Present(syncEachFrame);
}

bool RenderSystem::ReadFrame(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  if (frame_.empty()) return false;
  rgba = frame_;
  w = frameW_;
  h = frameH_;
  return true;
}

}  // namespace mc
