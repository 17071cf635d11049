#include "engine/render/detail/GlPostProcess.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/detail/PostShaders.h"
#include "engine/render/detail/RenderBackend.h"
#include "engine/render/detail/Shaders.h"

namespace mc::detail {

namespace {

// A pixel's brightest channel above this glows: white is 1, and sunlit pale walls reach a little
// past it; lights and flashes (emissive, doubled into the HDR target) go well past.
constexpr float kThreshold = 1.2f;
constexpr float kBloomStrength = 1.f;
// Linear light is scaled by this before the curve: the screen's midtones stay about where the
// scene put them.
constexpr float kExposure = 0.8f;
// The bloom's size against the screen's, each way.
constexpr int kBloomDivisor = 4;
// The blur's taps apart, in the bloom's texels.
constexpr float kBlurSpread = 1.5f;

bool Complete(GLuint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Filter(GLuint texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlPostProcess::GlPostProcess() {
  bool built = bright_.Build(shaders::kPostVs, shaders::kBrightFs, "bloom bright");
  built = blur_.Build(shaders::kPostVs, shaders::kBlurFs, "bloom blur") && built;
  built = composite_.Build(shaders::kPostVs, shaders::kCompositeFs, "tone map") && built;
  built = compositeBloom_.Build(shaders::kPostVs, shaders::kCompositeFs, "tone map bloom",
                                "#define BLOOM 1\n") &&
          built;
  ok_ = built;
  glGenVertexArrays(1, &vao_);
  // The screen's own samples (a played window's multisampling), kept for the scene's target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &screenSamples_);
}

GlPostProcess::~GlPostProcess() {
  Free();
  glDeleteVertexArrays(1, &vao_);
}

GlPostProcess::Target GlPostProcess::Colour(int width, int height, GLenum format) {
  Target t;
  glGenTextures(1, &t.texture);
  Filter(t.texture);
  const bool half = format == GL_RGBA16F;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, GL_RGBA,
               half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  return t;
}

void GlPostProcess::Free() {
  for (Target* t : {&scene_, &bloom_[0], &bloom_[1]}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->texture) glDeleteTextures(1, &t->texture);
    *t = Target{};
  }
  if (drawFbo_ && drawFbo_ != scene_.fbo) glDeleteFramebuffers(1, &drawFbo_);
  GLuint rbos[2] = {drawColour_, depth_};
  glDeleteRenderbuffers(2, rbos);
  drawFbo_ = drawColour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool GlPostProcess::Make(int width, int height) {
  // Half floats multisampled like the screen, then without the samples, then 8 bits (where
  // nothing shines past white and only the brightest parts glow).
  struct Choice {
    GLenum format;
    int samples;
  };
  std::vector<Choice> choices;
  for (GLenum format : {GL_RGBA16F, GL_RGBA8})
    for (int samples : {screenSamples_ > 1 ? screenSamples_ : 0, 0})
      if (choices.empty() || choices.back().format != format || choices.back().samples != samples)
        choices.push_back({format, samples});
  for (const Choice& c : choices) {
    const int bw = std::max(1, width / kBloomDivisor), bh = std::max(1, height / kBloomDivisor);
    scene_ = Colour(width, height, c.format);
    bloom_[0] = Colour(bw, bh, c.format);
    bloom_[1] = Colour(bw, bh, c.format);
    glGenRenderbuffers(1, &depth_);
    if (c.samples > 1) {
      glGenRenderbuffers(1, &drawColour_);
      glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, c.samples, c.format, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, c.samples, GL_DEPTH_COMPONENT24, width,
                                       height);
      glGenFramebuffers(1, &drawFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
    } else {
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      drawFbo_ = scene_.fbo;
      glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = Complete(drawFbo_) && Complete(scene_.fbo) && Complete(bloom_[0].fbo) &&
                          Complete(bloom_[1].fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) {
      width_ = width;
      height_ = height;
      hdr_ = c.format == GL_RGBA16F;
      return true;
    }
    Free();
  }
  return false;
}

bool GlPostProcess::Begin(int width, int height) {
  if (!ok_ || failed_) return false;
  if (width != width_ || height != height_) {
    Free();
    if (!Make(width, height)) {
      Log::Warning("render: no target for the scene's tone mapping on this GPU; drawn without");
      failed_ = true;
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

void GlPostProcess::Fullscreen(FrameStats& stats) {
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

void GlPostProcess::End(bool bloom, FrameStats& stats) {
  if (drawFbo_ != scene_.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
  if (bloom) {
    const int bw = std::max(1, width_ / kBloomDivisor), bh = std::max(1, height_ / kBloomDivisor);
    glViewport(0, 0, bw, bh);
    glBindFramebuffer(GL_FRAMEBUFFER, bloom_[0].fbo);
    glBindTexture(GL_TEXTURE_2D, scene_.texture);
    bright_.Use();
    bright_.Set("uSource", shaders::kTextureUnit);
    bright_.Set("uTexel",
                Vector2{1.f / static_cast<float>(width_), 1.f / static_cast<float>(height_)});
    bright_.Set("uThreshold", kThreshold);
    Fullscreen(stats);
    // Across, then down, each tap a texel and a half apart: a soft halo in two small passes
    // (every pass is a change of target, which a phone's GPU pays for).
    blur_.Use();
    blur_.Set("uSource", shaders::kTextureUnit);
    const Vector2 step{kBlurSpread / static_cast<float>(bw), kBlurSpread / static_cast<float>(bh)};
    for (int pass = 0; pass < 2; ++pass) {
      glBindFramebuffer(GL_FRAMEBUFFER, bloom_[1 - pass].fbo);
      glBindTexture(GL_TEXTURE_2D, bloom_[pass].texture);
      blur_.Set("uStep", pass == 0 ? Vector2{step.x, 0.f} : Vector2{0.f, step.y});
      Fullscreen(stats);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  GlProgram& p = bloom ? compositeBloom_ : composite_;
  p.Use();
  glBindTexture(GL_TEXTURE_2D, scene_.texture);
  p.Set("uScene", shaders::kTextureUnit);
  p.Set("uExposure", kExposure);
  if (bloom) {
    glActiveTexture(GL_TEXTURE0 + shaders::kBloomUnit);
    glBindTexture(GL_TEXTURE_2D, bloom_[0].texture);
    p.Set("uBloom", shaders::kBloomUnit);
    p.Set("uBloomStrength", kBloomStrength);
  }
  Fullscreen(stats);
  // Nothing sampled may stay bound while the next frame draws into it.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace mc::detail
