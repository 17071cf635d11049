#pragma once
// Draws the cameras' views, the particles and the UI once per frame, after LateUpdate.
// Without a GPU (headless runs) it draws nothing; the scene behaves the same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DevOverlay.h"

namespace mc {

namespace detail {
class RenderBackend;
}

class RenderSystem : public System {
 public:
  enum class ShotState { None, Pending, Written, Failed };
  struct Stats {
    int drawCalls = 0;
    // Triangles submitted by the frame's mesh draws (every view and pass).
    long long triangles = 0;
    // Mesh renderers drawn as parts of mesh groups (one item per group).
    int groupParts = 0;
    // The draw calls of each pass (they add up to drawCalls).
    int textureViewDraws = 0, shadowDraws = 0, reflectionDraws = 0, sceneDraws = 0, uiDraws = 0;
    // The post pass: bloom and tone mapping.
    int postDraws = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int particles = 0;
    int uiElements = 0;
    // The UI's quads drawn: those that would paint nothing (no colour, off the screen) are not.
    int uiQuads = 0;
    // Shadow casters drawn this frame (the moving ones), scenery drawn from the cached shadow
    // map, and whether that cache was drawn again this frame.
    int shadowCasters = 0;
    int shadowCached = 0;
    bool shadowRebaked = false;
    int reflections = 0;
    int textureViews = 0;
    int trails = 0;
    // Opaque pixels shaded per screen pixel (as last measured), and whether the screen drew
    // its depth first to shade each pixel once.
    float overdraw = 0.f;
    bool prepass = false;
    // GL errors of the frame, counted only while `checkErrors` is on.
    int glErrors = 0;
    // Milliseconds per pass; measured only while `profilePasses` is on.
    float textureViewsMs = 0.f, shadowMs = 0.f, reflectionMs = 0.f, sceneMs = 0.f, uiMs = 0.f;
    float postMs = 0.f;
  };

  explicit RenderSystem(std::unique_ptr<detail::RenderBackend> backend);
  ~RenderSystem() override;

  void Render() override;

  bool hasGpu() const;
  // Offscreen (headless) renderers only draw frames someone will look at; set this to draw all.
  bool drawEveryFrame = true;
  // Benchmarks: clear and present only.
  bool clearOnly = false;
  // Benchmarks: wait for the GPU at the end of each frame so its time is counted.
  bool syncEachFrame = false;
  // Waits for the GPU after each pass and times the passes (Stats' milliseconds). Slower; for
  // profiling and the frame-time overlay.
  bool profilePasses = false;
  // Counts the GL errors each frame raised (Stats::glErrors); for tests, as asking costs time.
  bool checkErrors = false;
  // The testers' overlay, drawn over the UI while it shows something.
  DevOverlay devOverlay;
  // Seconds the last frame's Present took (the display's wait, with vsync).
  double lastPresentSeconds() const { return presentSeconds_; }
  // Frames drawn and presented since the start (a frame rate counts these over a clock).
  std::uint64_t framesPresented() const { return framesPresented_; }

  // Writes the first frame drawn at or after `atSeconds` of real time (Time::unscaledTime).
  void ScheduleScreenshot(std::string path, double atSeconds = 0.0);
  ShotState screenshotState() const { return shotState_; }
  const std::string& screenshotPath() const { return shotPath_; }
  // Keeps a copy of the next drawn frame for ReadFrame (tests look at frames this way).
  void CaptureNextFrame() { captureNext_ = true; }
  // The captured frame, RGBA, top row first. False if none was captured.
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

  const Stats& lastFrameStats() const { return stats_; }

 private:
  std::unique_ptr<detail::RenderBackend> backend_;
  Stats stats_;
  std::string shotPath_;
  double shotAt_ = 0.0;
  ShotState shotState_ = ShotState::None;
  bool captureNext_ = false;
  std::vector<std::uint8_t> frame_;
  int frameW_ = 0, frameH_ = 0;
  double presentSeconds_ = 0.0;
  std::uint64_t framesPresented_ = 0;
};

}  // namespace mc
