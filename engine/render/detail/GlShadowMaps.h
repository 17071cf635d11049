#pragma once
// The sun's shadow map (private to the render module).
//
// The sun does not move and most of the city does not either, so the shadows of still scenery
// are drawn once into a cached map twice the frame map's size, around where the camera looks.
// Each frame the part under the camera's view is copied into the frame map and only the moving
// casters are drawn on top. Both maps share one light space, texel grid and depth range, so the
// copy is exact and the result is the same as drawing everything each frame.
//
// A caster counts as still once its transform has not changed for kSettleFrames frames. The
// cache is drawn again when the view leaves its area, when the sun or the shadow distance
// changes, when cached scenery moves or goes away, and (at most every kPromoteFrames frames)
// when casters have settled since the last time.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/GlScene.h"

namespace mc::detail {

class GlInstances;
class GlProgram;
struct FrameStats;

class GlShadowMaps {
 public:
  static constexpr int kFrameSize = 1024;
  static constexpr int kCacheSize = 2 * kFrameSize;
  static constexpr std::uint32_t kSettleFrames = 30;
  static constexpr std::uint64_t kPromoteFrames = 120;

  GlShadowMaps(GlInstances& instances, GlProgram& depthProgram);
  GlShadowMaps(const GlShadowMaps&) = delete;
  GlShadowMaps& operator=(const GlShadowMaps&) = delete;
  ~GlShadowMaps();

  // Makes this frame's map around `focus`, marking each item drawn from the cache. False when
  // this GPU has no shadow maps.
  bool Update(std::vector<SceneItem>& items, const Vector3& focus, const Vector3& sunDir,
              float shadowDistance, std::uint64_t frame, FrameStats& stats);
  const Matrix4& lightViewProj() const { return lightViewProj_; }
  float texel() const { return 1.f / static_cast<float>(kFrameSize); }
  // Puts the frame map (or, without shadows this frame, one that shadows nothing) on the
  // shadow texture unit.
  void Bind(bool shadowsThisFrame) const;

 private:
  struct Space {
    Matrix4 rotation{1.f};  // world to light space (no translation)
    Vector3 sunDir{0.f};
    float radius = 0.f;  // half the frame map's width, metres
    float texelSize = 0.f;
    float zAnchor = 0.f;  // light-space depth the range is centred on
  };

  bool EnsureTargets();
  Matrix4 Projection(const glm::ivec2& centreTexel, int sizeTexels) const;
  bool NeedsNewSpace(const Vector3& sunDir, float radius) const;
  void Bake(std::vector<SceneItem>& items, const glm::ivec2& centre, std::uint64_t frame,
            FrameStats& stats);
  void DrawCasters(const std::vector<const SceneItem*>& casters, FrameStats& stats);
  void BeginDepthPass(GLuint fbo, int size);
  void EndDepthPass();

  GlInstances& instances_;
  GlProgram& depth_;
  bool failed_ = false;
  GLuint frameFbo_ = 0, frameTex_ = 0;
  GLuint cacheFbo_ = 0, cacheDepth_ = 0;
  GLuint noShadowTex_ = 0;

  Space space_;
  bool haveCache_ = false;
  glm::ivec2 cacheCentre_{0};
  std::uint64_t bakeId_ = 0;
  int bakedCount_ = 0;
  std::uint64_t lastBakeFrame_ = 0;
  // What the frame map holds now, so a frame with nothing new can keep it.
  glm::ivec2 frameCentre_{0};
  bool frameValid_ = false;
  bool frameHadMovers_ = false;
  Matrix4 lightViewProj_{1.f};
  std::vector<Instance> batch_;
};

}  // namespace mc::detail
