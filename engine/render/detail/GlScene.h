#pragma once
// What the passes of one frame share (private to the render module): every live mesh renderer
// with its world bounds, gathered once per frame, and the description of one view to draw.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/GlInstances.h"

namespace mc {
class Mesh;
class PlanarReflection;
}  // namespace mc

namespace mc::detail {

struct GpuMesh;

struct SceneItem {
  MeshRenderer* renderer = nullptr;
  // The mesh as the CPU has it (for joining into a group's mesh) and its GPU copy, and the
  // key of that copy: equal keys draw in one batch.
  const Mesh* source = nullptr;
  GpuMesh* mesh = nullptr;
  std::uint64_t meshId = 0;
  // A mesh group: the shaders read its parts from the parts texture (GlPartGroups), and its
  // parts as drawn alone (their bounds) are these, in the order of the joined mesh.
  bool parts = false;
  const SceneItem* partItems = nullptr;
  std::uint32_t partCount = 0;
  // What the shadow cache keeps of this caster, and a number that changes whenever it moves.
  MeshRenderer::ShadowCacheState* shadowState = nullptr;
  std::uint64_t version = 0;
  Vector3 centre{0.f};
  float radius = 0.f;
  // The bounding box's half axes in world space (a flat surface is far tighter than a sphere).
  Vector3 halfAxes[3] = {Vector3{0.f}, Vector3{0.f}, Vector3{0.f}};
  unsigned layerBit = 1;
  bool transparent = false;
  bool castShadows = false;
  // Drawn from the cached shadow map this frame (GlShadowMaps decides).
  bool cachedShadow = false;
  // The surface shows this planar reflection.
  PlanarReflection* reflection = nullptr;
  Instance instance;
};

// Frustum planes (a, b, c, d with inward normals) of a view-projection matrix.
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m);
  bool Sees(const Vector3& centre, float radius) const;
  bool SeesBox(const Vector3& centre, const Vector3 (&halfAxes)[3]) const;
};

struct View {
  Matrix4 view{1.f}, proj{1.f}, viewProj{1.f};
  // The sky's directions: the view-projection without a reflection's clipping near plane.
  Matrix4 skyViewProj{1.f};
  // Where distances are measured from (the mirrored eye for a reflection) and the way it looks.
  Vector3 eye{0.f};
  Vector3 forward{0.f, 0.f, 1.f};
  unsigned cullingMask = 0xffffffffu;
  // Farther than this, a mesh is not drawn: the camera's far plane, or where the fog is whole.
  float maxDistance = 1e9f;
  // Meshes whose bounds would cover fewer pixels than this across are not drawn (0: all).
  float minPixels = 0.f;
  float pixelsPerRadian = 1000.f;
  int width = 1, height = 1;
  bool shadows = false;
  bool sky = true;
  bool particles = true;
  bool transparent = true;
  // Mirrored views wind their triangles the other way.
  bool mirrored = false;
  bool clearColor = true, clearDepth = true;
  // Depth of the opaque meshes first, then colour only where it is final (GlOverdraw).
  bool prepass = false;
  bool measureOverdraw = false;
  // Asks the GPU whether each reflecting surface showed at all (GlRenderer skips the
  // reflections of surfaces that were wholly hidden last frame).
  bool queryReflections = false;
  Color background{0.f, 0.f, 0.f, 1.f};

  // Is a sphere drawn by this view (frustum, distance and size)?
  bool Sees(const Frustum& frustum, const Vector3& centre, float radius) const;
  // The same for a scene item, its bounding box checked against the frustum as well.
  bool Sees(const Frustum& frustum, const SceneItem& item) const;
};

}  // namespace mc::detail
