/*
 * Keeps one set of GPU objects per render texture, keyed by the texture's id and made the first
 * time it is drawn into. Begin and End bracket the drawing: Begin binds the multisampled
 * framebuffer if there is one, and End resolves that into the plain framebuffer, whose colour
 * texture Texture then hands out. Entries hold their texture only weakly, so EvictUnused can drop
 * those whose owner has gone.
 */
#include "engine/render/detail/GlTargets.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace mc::detail {

namespace {
// Leaves fbo bound, so Make has to unbind after its last check.
bool Complete(GLuint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

GlTargets::~GlTargets() {
  for (auto& entry : targets_) Free(entry.second);
}

// The delete calls ignore zero names, so half-made and single-sampled targets can be passed. The
// reset also clears failed, drawn and owner: a caller that wants one of them kept sets it
// afterwards.
void GlTargets::Free(Target& t) {
  GLuint fbos[2] = {t.fbo, t.msFbo};
  GLuint rbos[3] = {t.depth, t.msColor, t.msDepth};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbos);
  if (t.texture) glDeleteTextures(1, &t.texture);
  t = Target{};
}

bool GlTargets::Make(Target& t, const RenderTexture& rt) {
  const int w = rt.width(), h = rt.height();
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 samples on a GPU that allows 4 gets 4; 0 or 1 takes the single-sampled branch.
  const int samples = std::min(rt.antiAliasing(), static_cast<int>(maxSamples));
  if (samples > 1) {
    glGenRenderbuffers(1, &t.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &t.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
  } else {
    // Goes onto t.fbo, still bound from above. With multisampling t.fbo has no depth, since it
    // only receives the resolved colour.
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  bool ok = Complete(t.fbo) && (!t.msFbo || Complete(t.msFbo));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

bool GlTargets::Begin(const RenderTexture::Ptr& texture, std::uint64_t frame) {
  Target& t = targets_[texture->id()];
  if (t.failed) return false;
  if (!t.fbo) {
    t.owner = texture;
    if (!Make(t, *texture)) {
      Log::Warning("render: cannot draw into a " + std::to_string(texture->width()) + "x" +
                   std::to_string(texture->height()) + " texture on this GPU");
      Free(t);
      t.failed = true;
      t.owner = texture;  // remembered while the texture lives, so the warning comes once
      return false;
    }
  }
  t.lastUsed = frame;
  glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo ? t.msFbo : t.fbo);
  glViewport(0, 0, texture->width(), texture->height());
  return true;
}

void GlTargets::End(RenderTexture& texture) {
  auto it = targets_.find(texture.id());
  if (it == targets_.end() || !it->second.fbo) return;
  Target& t = it->second;
  if (t.msFbo) {
    // Copying from a multisampled framebuffer merges its samples; GL wants both rectangles the
    // same size for that.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, texture.width(), texture.height(), 0, 0, texture.width(),
                      texture.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Until this is set Texture returns 0, so a target begun but not ended is not sampled.
  t.drawn = true;
  texture.MarkDrawn();
}

GLuint GlTargets::Texture(const RenderTexture& texture) const {
  auto it = targets_.find(texture.id());
  return it != targets_.end() && it->second.drawn ? it->second.texture : 0;
}

void GlTargets::EvictUnused(std::uint64_t frame) {
  for (auto it = targets_.begin(); it != targets_.end();) {
    Target& t = it->second;
    bool gone = t.owner.expired();
    // Idle targets are looked for only every 300 frames: one last used at frame 100 is 500 frames
    // old at 600 and stays, then goes at 900. A later Begin makes it anew.
    if (gone || (frame % 300 == 0 && frame - t.lastUsed > 600)) {
      Free(t);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mc::detail
