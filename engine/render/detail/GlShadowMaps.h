#pragma once
// The sun's shadow map (private to the render module).
//
// The sun does not move and most of the city does not either, so the shadows of still scenery
// are drawn once into a still map, around where the camera looks, and copied into the live map
// the scene reads. Each frame the moving casters are drawn into the live map, after the patches
// they covered last frame are copied back from the still map: the frame's work is the size of
// what moves, not of the map. Both maps share one light space, texel grid and depth range, so
// the result is the same as drawing everything each frame.
//
// A caster counts as still once its transform has not changed for kSettleFrames frames. The
// cache is drawn again when the view leaves its area, when the sun or the shadow distance
// changes, when cached scenery moves or goes away, and (at most every kPromoteFrames frames)
// when casters have settled since the last time. Moving casters too small to cover a few
// texels of the map, or far from the view, cast nothing; the rest are drawn in one instanced
// draw per mesh (a mesh group's joined mesh for a robot, car or person).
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
  // The texel grid is set by the window a camera needs (kFrameSize texels across twice the
  // shadow distance); the maps hold twice that, so the camera roams before a new bake.
  static constexpr int kFrameSize = 1024;
  static constexpr int kCacheSize = 2 * kFrameSize;
  static constexpr std::uint32_t kSettleFrames = 30;
  static constexpr std::uint64_t kPromoteFrames = 120;

  // Moving casters that cover fewer texels across than this cast no shadow, nor those farther
  // from where the camera looks than this part of the shadow distance (in the fog by then).
  static constexpr float kMinMoverTexels = 6.f;
  static constexpr float kMoverReach = 0.75f;

  GlShadowMaps(GlInstances& instances, GlProgram& depthProgram, GlProgram& depthPartsProgram);
  GlShadowMaps(const GlShadowMaps&) = delete;
  GlShadowMaps& operator=(const GlShadowMaps&) = delete;
  ~GlShadowMaps();

  // Makes this frame's map around `focus`, marking each item drawn from the cache. False when
  // this GPU has no shadow maps.
  bool Update(std::vector<SceneItem>& items, const Vector3& focus, const Vector3& sunDir,
              float shadowDistance, std::uint64_t frame, FrameStats& stats);
  const Matrix4& lightViewProj() const { return lightViewProj_; }
  float texel() const { return 1.f / static_cast<float>(kCacheSize); }
  // Puts the live map (or, without shadows this frame, one that shadows nothing) on the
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

  // A patch of the maps, in texels: [x0, x1) x [y0, y1).
  struct Patch {
    int x0, y0, x1, y1;
  };

  bool EnsureTargets();
  Patch Footprint(const SceneItem& caster) const;
  Matrix4 Projection(const glm::ivec2& centreTexel, int sizeTexels) const;
  bool NeedsNewSpace(const Vector3& sunDir, float radius) const;
  void Bake(std::vector<SceneItem>& items, const glm::ivec2& centre, std::uint64_t frame,
            FrameStats& stats);
  void DrawCasters(const std::vector<const SceneItem*>& casters, const Matrix4& viewProj,
                   FrameStats& stats);
  void BeginDepthPass(GLuint fbo, int size);
  void EndDepthPass();

  GlInstances& instances_;
  GlProgram& depth_;
  GlProgram& depthParts_;
  bool failed_ = false;
  GLuint liveFbo_ = 0, liveTex_ = 0;      // what the scene reads: still scenery and movers
  GLuint cacheFbo_ = 0, cacheDepth_ = 0;  // still scenery only
  GLuint noShadowTex_ = 0;

  Space space_;
  bool haveCache_ = false;
  glm::ivec2 cacheCentre_{0};
  std::uint64_t bakeId_ = 0;
  int bakedCount_ = 0;
  std::uint64_t lastBakeFrame_ = 0;
  // Where the live map holds movers drawn over the still map.
  std::vector<Patch> dirty_;
  Matrix4 cacheProj_{1.f};
  Matrix4 lightViewProj_{1.f};
  std::vector<Instance> batch_;
};

}  // namespace mc::detail
