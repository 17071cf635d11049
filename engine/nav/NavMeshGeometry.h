#pragma once
// The scenery a navigation mesh is built from: world-space triangles, and the upright boxes
// whose inside is solid (the floor inside a building is not floor). Collected from the static
// colliders under a set of root objects; its fingerprint keys the mesh caches.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace mc {

class Collider;
class GameObject;

class NavMeshGeometry {
 public:
  struct Solid {
    Vector2 corners[4];  // footprint in x, z
    float bottom = 0.f;
    float top = 0.f;
  };

  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, wound with their normal up or out
  std::vector<Solid> solids;

  // Solid (non-trigger) colliders without a body, on the layers of `layerMask`, under the roots.
  // A root counts even while it is inactive (scenery is collected while its scene is built);
  // below it, objects switched off and disabled colliders are left out.
  static NavMeshGeometry FromStaticColliders(const std::vector<GameObject*>& roots,
                                             std::uint32_t layerMask);
  void AddCollider(const Collider& collider);
  // A box of `size` centred at `center`, turned by `rotation`.
  void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation);
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  void Bounds(Vector3& lo, Vector3& hi) const;
  // Changes with any vertex, triangle, solid or setting, and with the mesh format.
  std::uint64_t Fingerprint(const NavMeshBuildSettings& settings) const;

 private:
  void AddSphere(const Vector3& center, float radius);
  void AddCapsule(const Vector3& a, const Vector3& b, float radius);
  // Adds a triangle wound so that its normal points away from `inside`.
  void AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside);
};

}  // namespace mc
