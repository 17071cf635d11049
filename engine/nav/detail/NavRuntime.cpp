/*
 * Turns stored tiles into a live Detour mesh, with a query object and a crowd on top, and answers
 * questions about the floor. Load has to succeed before anything else is asked, because the other
 * calls use the mesh and the query without testing them. Path and ray questions first snap their
 * points to a polygon through Nearest, then hand that polygon to Detour, and share one filter.
 */
#include "engine/nav/detail/NavRuntime.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "engine/nav/detail/NavMeshFormat.h"

namespace mc::detail {

namespace {

// The node pool of a path search; a search that uses it up ends with a partial path.
constexpr int kQueryNodes = 8192;
// Limits both the polygons of a corridor and the corners of a straight path.
constexpr int kMaxPathPolys = 4096;

// Steering quality levels, from cheap to thorough: how many velocities an agent tries when
// it steers around others.
void SetAvoidanceLevels(dtCrowd& crowd) {
  // Each pass tries about divs times rings velocities, and depth is the number of passes, each
  // narrowing in on the last one's best: about 10 tries at level 0 and 63 at level 3.
  struct Level {
    unsigned char divs, rings, depth;
    float bias;
  };
  const Level levels[] = {{5, 2, 1, 0.5f}, {5, 2, 2, 0.5f}, {7, 2, 2, 0.5f}, {7, 3, 3, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p{};
    p.velBias = levels[i].bias;
    p.weightDesVel = 2.f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = levels[i].divs;
    p.adaptiveRings = levels[i].rings;
    p.adaptiveDepth = levels[i].depth;
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

}  // namespace

NavRuntime::NavRuntime() {
  filter_.setIncludeFlags(kWalkableFlag);
  filter_.setExcludeFlags(0);
}
NavRuntime::~NavRuntime() = default;

bool NavRuntime::Load(const NavMeshTiles& tiles, int maxAgents, std::string& why) {
  settings_ = tiles.settings;
  dtNavMeshParams params{};
  std::memcpy(params.orig, tiles.origin, sizeof params.orig);
  params.tileWidth = tiles.tileWidth;
  params.tileHeight = tiles.tileWidth;
  params.maxTiles = tiles.maxTiles;
  params.maxPolys = tiles.maxPolysPerTile;
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    why = "the tile grid does not fit a navigation mesh";
    return false;
  }
  tiles_ = polygons_ = 0;
  for (const auto& tile : tiles.tiles) {
    const int size = static_cast<int>(tile.size());
    // The mesh frees its tiles with dtFree, so they must come from dtAlloc. The copy also keeps
    // the cached tiles unchanged, as Detour writes links into the data it is given.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!data) {
      why = "out of memory";
      return false;
    }
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // A tile that was refused still belongs to the caller; after success the mesh owns it.
      dtFree(data);
      why = "a tile does not fit the mesh";
      return false;
    }
    ++tiles_;
    polygons_ += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
    why = "out of memory for path queries";
    return false;
  }
  crowd_.reset(dtAllocCrowd());
  // The crowd sizes its neighbour grid and search boxes from this: an agent radius of 0.4 gives 1,
  // and 0.6 gives 1.2.
  const float maxRadius = std::max(settings_.agentRadius * 2.f, 1.f);
  if (!crowd_ || !crowd_->init(maxAgents, maxRadius, mesh_.get())) {
    why = "out of memory for the crowd";
    return false;
  }
  SetAvoidanceLevels(*crowd_);
  // The crowd has filters of its own, so filter 0 gets the same flags as filter_ to keep steering
  // and path queries in agreement.
  crowd_->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
  crowd_->getEditableFilter(0)->setExcludeFlags(0);
  return true;
}

// Half sizes, each at least 1: radius 0.8 and height 3 give 1.6 across and 1.5 up and down.
Vector3 NavRuntime::PlacementExtents(float radius, float height) const {
  const float across = std::max(2.f * radius, 1.f);
  return {across, std::max(0.5f * height, 1.f), across};
}

Vector3 NavRuntime::DestinationExtents() const {
  const float across = std::max(2.f * settings_.agentRadius, 2.f);
  return {across, 60.f, across};
}

// Detour reports success with a zero polygon when the box holds no floor, so callers must test the
// result before using `nearest`.
dtPolyRef NavRuntime::Nearest(const Vector3& p, const Vector3& halfExtents,
                              Vector3& nearest) const {
  dtPolyRef ref = 0;
  float pt[3] = {p.x, p.y, p.z};
  if (dtStatusFailed(query_->findNearestPoly(Ptr(p), Ptr(halfExtents), &filter_, &ref, pt)))
    return 0;
  nearest = Vec(pt);
  return ref;
}

bool NavRuntime::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const {
  hit = NavMeshHit{};
  if (!(maxDistance > 0.f)) return false;
  Vector3 nearest;
  if (!Nearest(source, Vector3(maxDistance), nearest)) return false;
  const float d = glm::distance(source, nearest);
  // The box reaches further at its corners than maxDistance: with 2, a point off by 1.5 in both x
  // and z is inside it, yet about 2.12 away.
  if (d > maxDistance) return false;
  hit.position = nearest;
  hit.normal = math::Up;
  hit.distance = d;
  hit.hit = true;
  return true;
}

// Returns true when the way is blocked, and a source with no floor near counts as blocked.
bool NavRuntime::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  Vector3 start;
  const dtPolyRef startRef =
      Nearest(source, PlacementExtents(settings_.agentRadius, settings_.agentHeight), start);
  if (!startRef) {
    hit.position = source;
    return true;
  }
  dtPolyRef visited[256];
  dtRaycastHit ray{};
  ray.path = visited;
  ray.maxPath = 256;
  // Detour casts the ray in the xz plane, so the end takes the start's height and the real one is
  // looked up afterwards.
  Vector3 end{target.x, start.y, target.z};
  if (dtStatusFailed(query_->raycast(startRef, Ptr(start), Ptr(end), &filter_, 0, &ray))) {
    hit.position = start;
    return true;
  }
  // Detour leaves t at a huge value when the end is reached; otherwise it is the fraction covered,
  // so 0.25 of 8 metres stops 2 metres from the start.
  const bool blocked = ray.t <= 1.f;
  Vector3 p = blocked ? start + (end - start) * ray.t : end;
  if (ray.pathCount > 0) {
    float h = p.y;
    // The last polygon visited is the one under the stopping point; if the lookup fails, the
    // start's height stays.
    if (dtStatusSucceed(query_->getPolyHeight(visited[ray.pathCount - 1], Ptr(p), &h))) p.y = h;
  }
  hit.position = p;
  hit.distance = glm::distance(start, p);
  if (blocked) hit.normal = Vec(ray.hitNormal);
  hit.hit = blocked;
  return blocked;
}

// Corners are cleared first, so an empty list tells the caller that no path was found.
void NavRuntime::StraightPath(const Vector3& from, const Vector3& to, const dtPolyRef* polys,
                              int count, std::vector<Vector3>& corners) const {
  corners.clear();
  if (count <= 0) return;
  std::vector<float> points(static_cast<std::size_t>(kMaxPathPolys) * 3);
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(Ptr(from), Ptr(to), polys, count, points.data(),
                                              nullptr, nullptr, &n, kMaxPathPolys)))
    return;
  for (int i = 0; i < n; ++i) corners.push_back(Vec(&points[static_cast<std::size_t>(i) * 3]));
}

bool NavRuntime::CalculatePath(const Vector3& source, const Vector3& target,
                               NavMeshPath& path) const {
  path = NavMeshPath{};
  Vector3 start, end;
  const dtPolyRef startRef =
      Nearest(source, PlacementExtents(settings_.agentRadius, settings_.agentHeight), start);
  const dtPolyRef endRef = Nearest(target, DestinationExtents(), end);
  if (!startRef || !endRef) return false;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  const dtStatus status = query_->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter_,
                                           polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // A corridor cut off by the buffer's limit also ends on another polygon than the target's, hence
  // the second test.
  bool partial = (status & DT_PARTIAL_RESULT) != 0 || polys[count - 1] != endRef;
  if (partial) {
    Vector3 closest = end;
    query_->closestPointOnPoly(polys[count - 1], Ptr(end), Ptr(closest), nullptr);
    // The straight path must end inside the corridor, so the goal moves to the nearest point of
    // its last polygon.
    end = closest;
  }
  StraightPath(start, end, polys.data(), count, path.corners);
  if (path.corners.empty()) return false;
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

void NavRuntime::Surface(std::vector<Vector3>& triangles, std::vector<Vector3>& outline) const {
  triangles.clear();
  outline.clear();
  const dtNavMesh& mesh = *mesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // Unused tile slots have no header.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // Off-mesh connections are polygons too, but have no surface to draw.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& detail = tile->detailMeshes[i];
      for (int j = 0; j < detail.triCount; ++j) {
        // Four bytes per triangle: three corner indices and a byte of edge flags.
        const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          const float* v =
              tri[k] < poly.vertCount
                  ? &tile->verts[poly.verts[tri[k]] * 3]
                  : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
          triangles.push_back(Vec(v));
        }
      }
      // Edges with no neighbour are the floor's edge; those leading to another tile are not.
      for (int j = 0; j < poly.vertCount; ++j) {
        if (poly.neis[j] != 0) continue;
        outline.push_back(Vec(&tile->verts[poly.verts[j] * 3]));
        // The remainder joins the last corner back to the first.
        outline.push_back(Vec(&tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3]));
      }
    }
  }
}

}  // namespace mc::detail
