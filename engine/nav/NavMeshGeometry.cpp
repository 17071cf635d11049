/*
 * Gathers scenery into one flat triangle list that the mesh builder can use. Collect walks the
 * object tree and passes each accepted collider to AddCollider, which brings its shape into world
 * space and picks the matching adder. The adders append three new vertices per triangle and settle
 * the winding themselves, so callers may give corners in either order. Upright boxes also leave a
 * Solid beside their triangles. The order of collection matters, because Fingerprint reads the
 * arrays as they stand.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/detail/Fingerprint.h"
#include "engine/nav/detail/NavMeshFormat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace mc {

namespace {

// A body on the object or above it makes a collider move: it is no floor to build on.
bool MovesWithABody(const GameObject* go) {
  // A disabled body does not count, so its colliders are still taken as floor.
  for (; go; go = go->parent())
    for (auto& c : go->components())
      if (auto* rb = dynamic_cast<const Rigidbody*>(c.get()); rb && rb->enabled()) return true;
  return false;
}

// The layer test covers this object's own colliders and not its children, which are visited
// whatever layer their parent is on.
void Collect(const GameObject& go, std::uint32_t layerMask, NavMeshGeometry& out) {
  // Masking with 31 keeps the shift within the 32 bits of the mask.
  if (layerMask & (1u << (go.layer & 31)))
    for (auto& c : go.components()) {
      auto* collider = dynamic_cast<const Collider*>(c.get());
      if (!collider || !collider->enabled() || collider->isTrigger()) continue;
      // The answer is the same for all colliders of this object, so the rest can be skipped.
      // Children are still visited and find the same body when they look upwards.
      if (MovesWithABody(&go)) break;
      out.AddCollider(*collider);
    }
  for (auto& child : go.children())
    if (child->activeSelf()) Collect(*child, layerMask, out);
}

// Rings of a sphere (a == b) or a capsule from a to b: the lower half around a, the upper
// around b, with `segments` points per ring.
constexpr int kRings = 6;
constexpr int kSegments = 10;

}  // namespace

NavMeshGeometry NavMeshGeometry::FromStaticColliders(const std::vector<GameObject*>& roots,
                                                     std::uint32_t layerMask) {
  NavMeshGeometry out;
  for (GameObject* root : roots)
    if (root) Collect(*root, layerMask, out);
  return out;
}

void NavMeshGeometry::AddCollider(const Collider& collider) {
  using Kind = detail::ShapeDesc::Kind;
  const detail::ShapeDesc d = collider.Describe();
  const Transform& t = collider.transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 absScale = glm::abs(scale);
  const Quaternion rotation = t.rotation();
  // The local offset is scaled with its sign, then turned, then moved. A mirrored object thus
  // shifts its centre to the other side, while the sizes below use absolute scales.
  const Vector3 center = t.position() + rotation * (d.center * scale);
  switch (d.kind) {
    case Kind::Box:
      AddBox(center, glm::abs(d.size) * absScale, rotation);
      break;
    case Kind::Sphere:
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      AddSphere(center, d.radius * std::max({absScale.x, absScale.y, absScale.z}));
      break;
    case Kind::Capsule: {
      // The direction is used as a vector index below, so it must be 0, 1 or 2.
      const int axis = std::clamp(d.direction, 0, 2);
      // The radius follows the larger scale of the two axes across the capsule; for axis 1 these
      // are z and x.
      const float radius = d.radius * std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
      // Distance from the middle to the centre of each cap. Height 2 and radius 0.5 at scale 1
      // give 0.5; a height below twice the radius gives 0, which makes a sphere.
      const float half = std::max(d.height * absScale[axis] * 0.5f - radius, 0.f);
      Vector3 dir(0.f);
      dir[axis] = 1.f;
      const Vector3 along = rotation * dir * half;
      AddCapsule(center - along, center + along, radius);
      break;
    }
    case Kind::Mesh: {
      if (!d.mesh) break;
      const auto& v = d.mesh->vertices;
      const auto& idx = d.mesh->indices;
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle that names a vertex outside the array is dropped on its own, and the rest of
        // the mesh is kept.
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
        AddTriangle(t.TransformPoint(v[idx[i]]), t.TransformPoint(v[idx[i + 1]]),
                    t.TransformPoint(v[idx[i + 2]]));
      }
      break;
    }
  }
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  // A surface of unknown sidedness counts as floor from above: wind it normal up.
  const Vector3 n = glm::cross(b - a, c - a);
  // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0), so the triangle is
  // stored as a, c, b. A vertical one has n.y = 0 and keeps its order.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  if (n.y >= 0.f)
    indices.insert(indices.end(), {base, base + 1, base + 2});
  else
    indices.insert(indices.end(), {base, base + 2, base + 1});
}

void NavMeshGeometry::AddOutward(const Vector3& a, const Vector3& b, const Vector3& c,
                                 const Vector3& inside) {
  // The normal is compared with the direction from `inside` to the triangle's centre. That is
  // dependable for convex shapes with `inside` within them, which is how the box and capsule
  // adders use it.
  const Vector3 n = glm::cross(b - a, c - a);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  if (glm::dot(n, (a + b + c) / 3.f - inside) >= 0.f)
    indices.insert(indices.end(), {base, base + 1, base + 2});
  else
    indices.insert(indices.end(), {base, base + 2, base + 1});
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size,
                             const Quaternion& rotation) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  const Vector3 half = size * 0.5f;
  // Bits of the number pick the signs: corner 5 has bits 0 and 2 set and so lies at +x, -y, +z.
  auto corner = [&](int i) {
    return center + axes[0] * (i & 1 ? half.x : -half.x) + axes[1] * (i & 2 ? half.y : -half.y) +
           axes[2] * (i & 4 ? half.z : -half.z);
  };
  // Faces as corner numbers (bit 0: +x, bit 1: +y, bit 2: +z).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  // Each face is cut along the diagonal from its first to its third corner, so a row must go round
  // the face. The sense in which it goes round is free, since AddOutward settles the winding.
  for (const auto& f : kFaces) {
    AddOutward(corner(f[0]), corner(f[1]), corner(f[2]), center);
    AddOutward(corner(f[0]), corner(f[2]), corner(f[3]), center);
  }
  // An upright box is solid inside: what lies within it is no floor.
  if (std::fabs(axes[1].y) > 0.999f) {
    Solid s;
    // The four corners with bit 1 clear, in order round the footprint.
    static constexpr int kFootprint[4] = {0, 1, 5, 4};
    for (int i = 0; i < 4; ++i) {
      const Vector3 p = corner(kFootprint[i]);
      s.corners[i] = {p.x, p.z};
    }
    s.bottom = center.y - half.y * std::fabs(axes[1].y);
    s.top = center.y + half.y * std::fabs(axes[1].y);
    solids.push_back(s);
  }
}

void NavMeshGeometry::AddSphere(const Vector3& center, float radius) {
  AddCapsule(center, center, radius);
}

void NavMeshGeometry::AddCapsule(const Vector3& a, const Vector3& b, float radius) {
  // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
  if (!(radius > 0.f)) return;
  Vector3 axis = b - a;
  // For a sphere the ends coincide and give no direction, so up is used.
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : math::Up;
  // The second vector must not be nearly parallel to the axis, or the cross product would shrink
  // towards zero and could not be normalized.
  const Vector3 side = std::fabs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, math::Up))
                                                : glm::normalize(glm::cross(axis, math::Right));
  const Vector3 other = glm::cross(axis, side);
  // Rings from the pole below a to the pole above b; the equator comes twice, once per end.
  // The facets lie outside the round shape (never inside it), so agents keep clear of it all.
  const float outer = radius / std::cos(math::Deg2Rad * 180.f / kSegments);
  std::vector<std::vector<Vector3>> rings;
  for (int end = 0; end < 2; ++end)
    for (int i = 0; i <= kRings / 2; ++i) {
      // With six rings the lower end takes numbers 0 to 3, latitudes -90 to 0 degrees, and the
      // upper end takes 3 to 6, latitudes 0 to 90.
      const int ring = end == 0 ? i : kRings / 2 + i;
      const float lat = (-90.f + 180.f * static_cast<float>(ring) / kRings) * math::Deg2Rad;
      const Vector3 origin = end == 0 ? a : b;
      std::vector<Vector3> points;
      // A pole also gets a full ring of points, all equal, so that neighbouring rings pair up by
      // index. They are set without the cosine, whose rounding could make them differ and defeat
      // the comparisons below.
      const bool pole = ring == 0 || ring == kRings;
      for (int s = 0; s < kSegments; ++s) {
        const float lon = 360.f * math::Deg2Rad * static_cast<float>(s) / kSegments;
        points.push_back(pole ? origin + axis * (ring == 0 ? -outer : outer)
                              : origin + outer * (std::cos(lat) * (std::cos(lon) * side +
                                                                   std::sin(lon) * other) +
                                                  std::sin(lat) * axis));
      }
      rings.push_back(std::move(points));
    }
  const Vector3 middle = (a + b) * 0.5f;
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    // In a capsule the two equators lie apart, and the quads between them form its straight wall.
    if (rings[r] == rings[r + 1]) continue;  // a sphere's two equators
    for (int s = 0; s < kSegments; ++s) {
      const int n = (s + 1) % kSegments;
      const Vector3 &p0 = rings[r][s], &p1 = rings[r][n], &q0 = rings[r + 1][s],
                    &q1 = rings[r + 1][n];
      // At the poles one of the two triangles of a quad is a point: left out.
      if (p0 != p1) AddOutward(p0, p1, q0, middle);
      if (q0 != q1) AddOutward(p1, q1, q0, middle);
    }
  }
}

// Covers the triangles' vertices and does not look at the solids. Without vertices both corners
// are zero; otherwise the search starts at a real vertex so that the origin is not drawn in.
void NavMeshGeometry::Bounds(Vector3& lo, Vector3& hi) const {
  lo = Vector3(0.f);
  hi = Vector3(0.f);
  if (vertices.empty()) return;
  lo = hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
}

// Every field of the settings is added by hand. A new field has to be added here too, or changing
// it would leave the key as it was and the old mesh would be used again.
std::uint64_t NavMeshGeometry::Fingerprint(const NavMeshBuildSettings& s) const {
  detail::Fingerprint f;
  f.Add(detail::kNavMeshFormatVersion);
  f.Add(detail::DetourDataVersion());
  f.Add(s.agentRadius);
  f.Add(s.agentHeight);
  f.Add(s.agentClimb);
  f.Add(s.agentSlope);
  f.Add(s.cellSize);
  f.Add(s.cellHeight);
  f.Add(s.tileSize);
  f.Add(s.minRegionArea);
  f.Add(s.layerMask);
  f.Add(vertices.data(), vertices.size() * sizeof(Vector3));
  f.Add(indices.data(), indices.size() * sizeof(std::uint32_t));
  for (const Solid& solid : solids) f.Add(solid);
  return f.value();
}

}  // namespace mc
