#pragma once
// A flat reflecting surface: water, or a mirror. Put it on the object whose MeshRenderer is the
// surface. While that surface is on screen, the renderer draws the scene mirrored in its plane
// into a texture at reduced resolution, and the surface shows that picture with a little
// rippling distortion, strongest at grazing angles (as water does).
//
// The plane passes through the object's position, `planeOffset` along its up axis, and faces
// up that axis; only what lies on the facing side is reflected.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

class PlanarReflection : public Component {
 public:
  // Reflection texture size as a fraction of the screen's (0.1 to 1).
  float resolutionScale = 0.5f;
  // How much of the surface colour the reflection replaces, looking straight down (0..1) and
  // along the surface (0..1): water reflects little from above and a lot at grazing angles;
  // a mirror sets both to 1.
  float strengthFacing = 0.25f;
  float strengthGrazing = 0.85f;
  // Ripples: screen offset of the reflection (fraction of the screen), their size in metres
  // and their speed in metres per second. 0 distortion: a still mirror.
  float distortion = 0.012f;
  float waveLength = 3.f;
  float waveSpeed = 0.8f;
  // What the mirrored view leaves out: farther than this (metres), or smaller than this many
  // pixels of the reflection texture.
  float maxDistance = 260.f;
  float minPixelSize = 2.f;
  float planeOffset = 0.f;

  // Point on the plane and its facing side, in world space.
  Vector3 planePoint() const;
  Vector3 planeNormal() const;
  // The plane (n, d) with n . p + d = 0 on the surface, n facing the reflected side.
  Vector4 plane() const;

  // Filled in by the renderer each time it draws the reflection (the debug panel shows them).
  struct Info {
    int width = 0, height = 0;
    int meshesDrawn = 0;
    int drawCalls = 0;
    std::uint64_t frame = 0;  // renderer frame of the last update; 0 never
  };
  const Info& info() const { return info_; }
  void SetInfo(const Info& info) { info_ = info; }

  // Live reflections of the current world, in enabling order.
  static std::vector<PlanarReflection*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Info info_;
  LiveList<PlanarReflection>::Slot live_;
};

}  // namespace mc
