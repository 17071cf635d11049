/*
 * Holds one navigation mesh inside the web module and answers questions about it. Load creates the
 * mesh, adds the tiles and then finishes it with room for the crowd, in that order; the queries
 * need a successful Load. They put loose world points on the mesh by searching a box around them,
 * and the two extents methods decide how far to look.
 */
#include "engine/nav/detail/web/NavRuntime.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/detail/web/RecastJs.h"

namespace mc::detail {

namespace {
constexpr int kMaxPathCorners = 4096;
}

// Also cleans up after a Load that failed half way, since the handle is kept from the moment the
// mesh exists.
NavRuntime::~NavRuntime() {
  if (mesh_) mc_nav_mesh_destroy(mesh_);
}

bool NavRuntime::Load(const NavMeshTiles& tiles, int maxAgents, std::string& why) {
  settings_ = tiles.settings;
  if (!mc_nav_attached()) {
    why = "the navigation module (@recast-navigation) is not loaded";
    return false;
  }
  mesh_ = mc_nav_mesh_create(tiles.origin, tiles.tileWidth, tiles.maxTiles, tiles.maxPolysPerTile);
  if (!mesh_) {
    why = "the tile grid does not fit a navigation mesh";
    return false;
  }
  tiles_ = polygons_ = 0;
  for (const auto& tile : tiles.tiles) {
    const int polys = mc_nav_mesh_add_tile(mesh_, tile.data(), static_cast<int>(tile.size()));
    // A negative result is a refusal; anything else is the tile's polygon count.
    if (polys < 0) {
      why = "a tile does not fit the mesh";
      return false;
    }
    ++tiles_;
    polygons_ += polys;
  }
  // Leaves room for agents up to twice the built radius, and at least 1 m: 0.6 gives 1.2, 0.4
  // gives 1.
  const float maxRadius = std::max(settings_.agentRadius * 2.f, 1.f);
  if (!mc_nav_mesh_finish(mesh_, maxAgents, maxRadius)) {
    why = "out of memory for the crowd";
    return false;
  }
  return true;
}

Vector3 NavRuntime::PlacementExtents(float radius, float height) const {
  // Half sizes of the search box: an agent of radius 0.5 and height 2 is looked for within 1 m
  // each way.
  const float across = std::max(2.f * radius, 1.f);
  return {across, std::max(0.5f * height, 1.f), across};
}

Vector3 NavRuntime::DestinationExtents() const {
  const float across = std::max(2.f * settings_.agentRadius, 2.f);
  // The tall box finds the ground under or over a destination given at the wrong height, by up to
  // 60 m.
  return {across, 60.f, across};
}

// Returns 0 when the box holds no floor, and then leaves the caller's point as it was.
PolyRef NavRuntime::Nearest(const Vector3& p, const Vector3& halfExtents, Vector3& nearest) const {
  Vector3 out = p;
  const PolyRef ref = mc_nav_nearest(mesh_, Ptr(p), Ptr(halfExtents), Ptr(out));
  if (ref) nearest = out;
  return ref;
}

bool NavRuntime::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const {
  hit = NavMeshHit{};
  if (!(maxDistance > 0.f)) return false;
  Vector3 nearest;
  if (!Nearest(source, Vector3(maxDistance), nearest)) return false;
  const float d = glm::distance(source, nearest);
  // The search covers a box, whose corners lie beyond the distance asked for. With a limit of 2,
  // floor 1.5 away along both x and z is 2.12 away and is refused.
  if (d > maxDistance) return false;
  hit.position = nearest;
  hit.normal = math::Up;
  hit.distance = d;
  hit.hit = true;
  return true;
}

// True means the way is not clear. That includes a start off the mesh or a failed walk, where
// hit.hit stays false because no wall was met.
bool NavRuntime::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  Vector3 start;
  const PolyRef startRef =
      Nearest(source, PlacementExtents(settings_.agentRadius, settings_.agentHeight), start);
  if (!startRef) {
    hit.position = source;
    return true;
  }
  // The walk follows the floor in plan, so the target's own height is ignored.
  const Vector3 end{target.x, start.y, target.z};
  float out[4] = {0.f, 0.f, 0.f, 0.f};
  PolyRef last = 0;
  const int walked = mc_nav_raycast(mesh_, startRef, Ptr(start), Ptr(end), out, &last);
  if (walked < 0) {
    hit.position = start;
    return true;
  }
  const float t = out[0];
  // The module gives the wall's place as a fraction of the way; above 1, the end was reached.
  const bool blocked = t <= 1.f;
  Vector3 p = blocked ? start + (end - start) * t : end;
  if (walked > 0 && last) {
    // The straight line ignores slopes, so the height is taken from the last polygon walked, if it
    // gives one.
    const float h = mc_nav_poly_height(mesh_, last, Ptr(p));
    if (std::isfinite(h)) p.y = h;
  }
  hit.position = p;
  hit.distance = glm::distance(start, p);
  if (blocked) hit.normal = {out[1], out[2], out[3]};
  hit.hit = blocked;
  return blocked;
}

NavMeshPathStatus NavRuntime::PathFrom(const Vector3& from, const Vector3& to,
                                       std::vector<Vector3>& corners) const {
  // The module writes straight into this buffer, so it is made full size first and cut to the real
  // count afterwards.
  corners.assign(kMaxPathCorners, Vector3(0.f));
  int count = 0;
  const Vector3 startExtents = PlacementExtents(settings_.agentRadius, settings_.agentHeight);
  const Vector3 endExtents = DestinationExtents();
  const int status = mc_nav_path(mesh_, Ptr(from), Ptr(to), Ptr(startExtents), Ptr(endExtents),
                                 Ptr(corners[0]), kMaxPathCorners, &count);
  corners.resize(static_cast<std::size_t>(std::max(count, 0)));
  if (status == 0 || corners.empty()) {
    corners.clear();
    return NavMeshPathStatus::PathInvalid;
  }
  // A partial path still has corners, leading as near to the target as the mesh allows.
  return status == 2 ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

bool NavRuntime::CalculatePath(const Vector3& source, const Vector3& target,
                               NavMeshPath& path) const {
  path = NavMeshPath{};
  path.status = PathFrom(source, target, path.corners);
  return path.status != NavMeshPathStatus::PathInvalid;
}

// Takes two calls, in this order: the first gives the point counts, the second fills arrays of
// that size. An empty array has no first element to point at, so a dummy point is passed for it.
void NavRuntime::Surface(std::vector<Vector3>& triangles, std::vector<Vector3>& outline) const {
  int counts[2] = {0, 0};
  mc_nav_surface(mesh_, counts);
  triangles.assign(static_cast<std::size_t>(counts[0]), Vector3(0.f));
  outline.assign(static_cast<std::size_t>(counts[1]), Vector3(0.f));
  Vector3 none(0.f);
  mc_nav_surface_take(mesh_, triangles.empty() ? Ptr(none) : Ptr(triangles[0]),
                      outline.empty() ? Ptr(none) : Ptr(outline[0]));
}

}  // namespace mc::detail
