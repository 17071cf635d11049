#pragma once
// A loaded navigation mesh: Detour's mesh, a query object for the game's questions, and the
// crowd that steers the agents over it.
// The web build has its own, on npm's @recast-navigation (detail/web/).
#ifdef __EMSCRIPTEN__
#include "engine/nav/detail/web/NavRuntime.h"
#else
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detail/NavMeshTiles.h"

namespace mc::detail {

class NavRuntime {
 public:
  NavRuntime();
  ~NavRuntime();
  NavRuntime(const NavRuntime&) = delete;
  NavRuntime& operator=(const NavRuntime&) = delete;

  // False with the reason when a tile does not fit the mesh.
  bool Load(const NavMeshTiles& tiles, int maxAgents, std::string& why);

  const NavMeshBuildSettings& settings() const { return settings_; }
  dtNavMesh& mesh() { return *mesh_; }
  dtNavMeshQuery& query() { return *query_; }
  dtCrowd& crowd() { return *crowd_; }
  const dtQueryFilter& filter() const { return filter_; }
  int tileCount() const { return tiles_; }
  int polygonCount() const { return polygons_; }

  // How far from the floor a point may be and still count as on it: for an agent standing
  // there, and for a place to go (which may be high above the floor: a flying target).
  Vector3 PlacementExtents(float radius, float height) const;
  Vector3 DestinationExtents() const;
  // The floor polygon nearest `p` within the box, and the point on it; 0 when none.
  dtPolyRef Nearest(const Vector3& p, const Vector3& halfExtents, Vector3& nearest) const;

  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const;
  bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const;
  bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const;
  // The straight path along a corridor of polygons, from `from` to `to`.
  void StraightPath(const Vector3& from, const Vector3& to, const dtPolyRef* polys, int count,
                    std::vector<Vector3>& corners) const;

  // Floor triangles (three points each) and the floor's outline (two points each).
  void Surface(std::vector<Vector3>& triangles, std::vector<Vector3>& outline) const;

 private:
  struct MeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };

  // Declared in this order so the crowd and the query go before the mesh they point at.
  std::unique_ptr<dtNavMesh, MeshFree> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query_;
  std::unique_ptr<dtCrowd, CrowdFree> crowd_;
  dtQueryFilter filter_;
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
inline Vector3 Vec(const float* p) {
  return {p[0], p[1], p[2]};
}

}  // namespace mc::detail

#endif  // __EMSCRIPTEN__
