#pragma once
// The web build's loaded navigation mesh: Detour's mesh, its query and the crowd, living in
// npm's @recast-navigation module and reached through RecastJs.h. The same interface as the
// desktop's NavRuntime, so that the rest of engine/nav is the same code in both builds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detail/NavMeshTiles.h"

namespace mc::detail {

using PolyRef = std::uint32_t;

class NavRuntime {
 public:
  NavRuntime() = default;
  ~NavRuntime();
  NavRuntime(const NavRuntime&) = delete;
  NavRuntime& operator=(const NavRuntime&) = delete;

  // False with the reason when a tile does not fit the mesh.
  bool Load(const NavMeshTiles& tiles, int maxAgents, std::string& why);

  const NavMeshBuildSettings& settings() const { return settings_; }
  int handle() const { return mesh_; }
  int tileCount() const { return tiles_; }
  int polygonCount() const { return polygons_; }

  Vector3 PlacementExtents(float radius, float height) const;
  Vector3 DestinationExtents() const;
  PolyRef Nearest(const Vector3& p, const Vector3& halfExtents, Vector3& nearest) const;

  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const;
  bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const;
  bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const;
  // The shortest straight path from a point on the floor to the floor nearest `to`.
  NavMeshPathStatus PathFrom(const Vector3& from, const Vector3& to,
                             std::vector<Vector3>& corners) const;

  void Surface(std::vector<Vector3>& triangles, std::vector<Vector3>& outline) const;

 private:
  int mesh_ = 0;
  NavMeshBuildSettings settings_;
  int tiles_ = 0;
  int polygons_ = 0;
};

inline const float* Ptr(const Vector3& v) {
  return &v.x;
}
inline float* Ptr(Vector3& v) {
  return &v.x;
}

}  // namespace mc::detail
