#pragma once
// The GPU side of render textures (private to the render module): a framebuffer to draw into
// (multisampled when the texture asks for it) and the texture that is sampled, resolved from it.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderTexture.h"

namespace mc::detail {

class GlTargets {
 public:
  GlTargets() = default;
  GlTargets(const GlTargets&) = delete;
  GlTargets& operator=(const GlTargets&) = delete;
  ~GlTargets();

  // Binds the texture's framebuffer for drawing and sets the viewport to it. False when this
  // GPU cannot make one (the texture then stays undrawn).
  bool Begin(const RenderTexture::Ptr& texture, std::uint64_t frame);
  // Resolves what was drawn into the sampled texture.
  void End(RenderTexture& texture);
  // The texture to sample, or 0 when nothing was drawn into it yet.
  GLuint Texture(const RenderTexture& texture) const;
  // Frees the targets of textures nobody holds any more or nobody drew for a while.
  void EvictUnused(std::uint64_t frame);

 private:
  struct Target {
    GLuint fbo = 0, texture = 0, depth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    std::weak_ptr<RenderTexture> owner;
    std::uint64_t lastUsed = 0;
    bool failed = false;
    bool drawn = false;
  };
  static bool Make(Target& t, const RenderTexture& texture);
  static void Free(Target& t);

  std::unordered_map<std::uint64_t, Target> targets_;
};

}  // namespace mc::detail
