#pragma once
// Measures how many times the screen's opaque pass shades each pixel, and turns a depth
// pre-pass on while that is well above once (private to the render module). Layered scenery
// (streets on the ground, lanes on the streets, window bands on the walls) is shaded again
// wherever a lower layer was drawn first; a software rasteriser pays for every one of those
// pixels, and a depth-only pass first costs far less than shading them. Counts come back from
// the GPU a few frames late, without waiting for them. Without sample-count queries (GLES)
// the pre-pass stays off.
#include <epoxy/gl.h>

namespace mc::detail {

class GlOverdraw {
 public:
  static constexpr float kOn = 1.3f, kOff = 1.1f;

  GlOverdraw();
  GlOverdraw(const GlOverdraw&) = delete;
  GlOverdraw& operator=(const GlOverdraw&) = delete;
  ~GlOverdraw();

  // Around the screen view's first opaque pass (the pre-pass when there is one).
  void Begin();
  void End(int screenPixels);
  bool prepass() const { return prepass_; }
  // Shaded (or, with the pre-pass, depth-tested and passed) pixels per screen pixel.
  float ratio() const { return ratio_; }

 private:
  static constexpr int kQueries = 3;
  GLuint queries_[kQueries] = {0, 0, 0};
  int pixels_[kQueries] = {0, 0, 0};
  bool pending_[kQueries] = {false, false, false};
  int next_ = 0;
  bool supported_ = false;
  bool active_ = false;
  bool prepass_ = false;
  float ratio_ = 0.f;
};

}  // namespace mc::detail
