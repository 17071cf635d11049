#pragma once
// What the render system drives: the GL renderer, or nothing in headless runs.
#include <cstdint>
#include <vector>

namespace mc {
class DevOverlay;
}

namespace mc::detail {

struct FrameStats {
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
  // Shadows: casters drawn this frame (moving ones), scenery in the cached map, and whether
  // the cache was drawn again this frame.
  int shadowCasters = 0;
  int shadowCached = 0;
  bool shadowRebaked = false;
  int reflections = 0;
  int textureViews = 0;
  int trails = 0;
  // Opaque pixels shaded (or depth-tested, with the pre-pass) per screen pixel, as last
  // measured, and whether the screen's view drew its depth first this frame.
  float overdraw = 0.f;
  bool prepass = false;
  int glErrors = 0;
  // Milliseconds per pass, measured only when profiling (the GPU is waited for between passes).
  float textureViewsMs = 0.f, shadowMs = 0.f, reflectionMs = 0.f, sceneMs = 0.f, uiMs = 0.f;
  float postMs = 0.f;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool hasGpu() const = 0;
  // Draws the scene and the UI into the back buffer. `clearOnly` just clears (benchmarks).
  virtual void Draw(bool clearOnly, FrameStats& stats) = 0;
  // The back buffer before Present, top row first, RGBA.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // `sync` waits until the GPU has finished the frame (benchmarks).
  virtual void Present(bool sync) = 0;
  // Waits for the GPU between passes and times them (FrameStats' milliseconds).
  virtual void SetProfiling(bool) {}
  // The testers' overlay drawn over everything; null for none.
  virtual void SetDevOverlay(const DevOverlay*) {}
  // Counts the GL errors of each frame into FrameStats::glErrors.
  virtual void SetErrorChecks(bool) {}
};

class NullBackend : public RenderBackend {
 public:
  bool hasGpu() const override { return false; }
  void Draw(bool, FrameStats&) override {}
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  void Present(bool) override {}
};

}  // namespace mc::detail
