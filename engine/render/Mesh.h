#pragma once
// Triangle meshes built from code: the primitives the city, robots, cars and people are made of.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  // Ambient occlusion baked into the vertex (authored models): 1 open, 0 in a deep crease.
  float occlusion = 1.f;
  // Where the material's textures lie on the surface, and the direction of growing u along it
  // (w: +1 or -1, the side of growing v) for its normal map.
  Vector2 uv{0.f};
  Vector4 tangent{1.f, 0.f, 0.f, 1.f};
};

class Mesh {
 public:
  using Ptr = std::shared_ptr<const Mesh>;

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  // Identity of this mesh object; every mesh gets a new one.
  std::uint64_t id() const { return id_; }
  // What names the geometry: equal for equal vertices and triangles (the renderer keeps one
  // GPU copy per key, and draws equal ones in one batch).
  std::uint64_t ContentKey() const;
  // Bounding sphere in the mesh's own space.
  Vector3 boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }
  // Half the size of the axis-aligned bounding box around boundsCenter (mesh space).
  Vector3 boundsExtents() const { return boundsExtents_; }
  void RecalculateBounds();

  // Primitives centred on the origin (unit sizes are shared instances).
  static Ptr Box(const Vector3& size = Vector3{1.f});
  static Ptr Sphere(float radius = 0.5f, int segments = 16);
  // Along Y: total height includes both caps.
  static Ptr Capsule(float radius = 0.5f, float height = 2.f, int segments = 16);
  static Ptr Cylinder(float radius = 0.5f, float height = 2.f, int segments = 16);
  // In the XZ plane, facing up.
  static Ptr Plane(float width = 10.f, float depth = 10.f);
  // A box with its edges rounded by `radius`.
  static Ptr RoundedBox(const Vector3& size, float radius, int segments = 3);

  // Several meshes placed by their matrices into one (compound shapes: robots, cars). Like the
  // primitives, the same recipe (equal parts at the same places) gives the same shared mesh.
  struct Part {
    Ptr mesh;
    Matrix4 transform{1.f};
  };
  static Ptr Combine(const std::vector<Part>& parts);
  // A shared mesh that nothing holds is kept through this many meshes made after it (a reload
  // finds its meshes again), and goes within twice as many.
  static constexpr int kMeshesMadeBetweenSweeps = 1024;

  Mesh();

 private:
  std::uint64_t id_;
  Vector3 boundsCenter_{0.f};
  Vector3 boundsExtents_{0.f};
  float boundsRadius_ = 0.f;
};

}  // namespace mc
