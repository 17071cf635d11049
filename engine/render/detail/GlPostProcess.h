#pragma once
// The post pass (private to the render module): the screen's cameras draw into a target that
// holds colours brighter than white (half floats where the GPU can draw into them, else 8 bits);
// what shines past white is taken at a quarter of the size each way, blurred and added back as
// bloom, and the sum is tone mapped to the screen. The UI is drawn on the screen after it.
#include <epoxy/gl.h>

#include "engine/render/detail/GlProgram.h"

namespace mc::detail {

struct FrameStats;

class GlPostProcess {
 public:
  GlPostProcess();
  GlPostProcess(const GlPostProcess&) = delete;
  GlPostProcess& operator=(const GlPostProcess&) = delete;
  ~GlPostProcess();
  bool ok() const { return ok_; }

  // Binds the scene's target at the screen's size (made again when the size changes) with its
  // viewport. False when there is none to be had: the scene is then drawn straight to the screen.
  bool Begin(int width, int height);
  // Puts the scene on the screen (framebuffer 0): bloom added when `bloom`, tone mapped.
  void End(bool bloom, FrameStats& stats);
  // The scene's target holds colours past white (emissives may shine into the bloom).
  bool hdr() const { return hdr_; }

 private:
  struct Target {
    GLuint fbo = 0, texture = 0;
  };
  bool Make(int width, int height);
  void Free();
  static Target Colour(int width, int height, GLenum format);
  void Fullscreen(FrameStats& stats);

  GlProgram bright_, blur_, composite_, compositeBloom_;
  GLuint vao_ = 0;
  bool ok_ = false;
  bool failed_ = false;
  bool hdr_ = false;
  int width_ = 0, height_ = 0;
  int screenSamples_ = 0;
  // Drawn into (multisampled when the screen is), resolved into `scene_` for sampling.
  GLuint drawFbo_ = 0, drawColour_ = 0, depth_ = 0;
  Target scene_;
  // The bloom at a quarter of the size, blurred back and forth between the two.
  Target bloom_[2];
};

}  // namespace mc::detail
