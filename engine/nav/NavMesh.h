#pragma once
// Queries on the navigation mesh of the running world, for the game's own needs: the closest
// point on the floor, a ray along the floor, and a path between two points. Without a mesh
// they find nothing.
#include <vector>

#include "engine/core/Math.h"

namespace mc {

struct NavMeshHit {
  Vector3 position{0.f};
  Vector3 normal{0.f};  // of the wall a ray stopped at
  float distance = 0.f;
  bool hit = false;
};

enum class NavMeshPathStatus {
  PathComplete,  // reaches the target
  PathPartial,   // ends at the reachable point nearest the target
  PathInvalid,   // no path: a point is off the mesh, or there is no mesh
};

struct NavMeshPath {
  // The straight path: the start, every turn, and the end.
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  float Length() const;
};

class NavMesh {
 public:
  // The closest point on the floor within `maxDistance` of `source`.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
  // Walks the floor in a straight line from `source` towards `target`: true when a wall (or the
  // floor's edge) stops it first, with `hit` at that point; false when the line is clear, with
  // `hit` at the end. A source off the mesh counts as stopped at once (hit.hit false).
  static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit);
  // The shortest path over the floor. False when there is none (the path is PathInvalid).
  static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
};

}  // namespace mc
