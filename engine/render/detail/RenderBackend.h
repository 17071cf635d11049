#pragma once
// What the render system drives: the GL renderer, or nothing in headless runs.
#include <cstdint>
#include <vector>

namespace mc::detail {

struct FrameStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int particles = 0;
  int uiElements = 0;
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
};

class NullBackend : public RenderBackend {
 public:
  bool hasGpu() const override { return false; }
  void Draw(bool, FrameStats&) override {}
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  void Present(bool) override {}
};

}  // namespace mc::detail
