#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace mc {

namespace {
// Atomic, so meshes created on different threads still get distinct ids.
std::atomic<std::uint64_t> nextId{1};
constexpr float kPi = 3.14159265358979f;

// Meshes built from the same recipe (the primitive and its sizes, or the same parts at the
// same places) are one mesh: every person of a build and outfit, every car of a model, shares
// its limbs' and panels' meshes instead of building them again. A mesh nothing draws any more is
// kept a while: a reload of the level or the next level asks for the same ones at once, and finds
// them. It goes at the second sweep (one each Mesh::kMeshesMadeBetweenSweeps meshes made) that
// finds it held by nothing and not asked for since the sweep before.
class Recipes {
 public:
  template <class Build>
  Mesh::Ptr Get(const std::string& key, Build build) {
    // Recursive: a recipe may ask for another (a rounded box too small to round is a box).
    std::lock_guard lock(mutex_);
    if (auto it = meshes_.find(key); it != meshes_.end()) {
      it->second.askedAt = sweeps_;
      return it->second.mesh;
    }
    Mesh::Ptr made = build();
    Kept& kept = meshes_[key];
    kept.mesh = made;
    kept.askedAt = sweeps_;
    contentKeys_[made.get()] = made->ContentKey();
    if (++sinceSweep_ >= Mesh::kMeshesMadeBetweenSweeps) Sweep();
    return made;
  }

  // The content key of a mesh, remembered for the meshes made here (they never change).
  std::uint64_t ContentKeyOf(const Mesh& mesh) {
    std::lock_guard lock(mutex_);
    if (auto it = contentKeys_.find(&mesh); it != contentKeys_.end()) return it->second;
    return mesh.ContentKey();
  }

 private:
  struct Kept {
    Mesh::Ptr mesh;
    std::size_t askedAt = 0;  // the sweep count when it was last asked for
  };
  void Sweep() {
    sinceSweep_ = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      const Kept& k = it->second;
      if (k.mesh.use_count() == 1 && k.askedAt < sweeps_) {
        contentKeys_.erase(k.mesh.get());
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    ++sweeps_;
  }
  std::recursive_mutex mutex_;
  std::unordered_map<std::string, Kept> meshes_;
  std::unordered_map<const Mesh*, std::uint64_t> contentKeys_;
  int sinceSweep_ = 0;
  std::size_t sweeps_ = 0;
};

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments);
std::shared_ptr<Mesh> MakeRoundedBox(const Vector3& size, float radius, int segments);
std::shared_ptr<Mesh> CombineParts(const std::vector<Mesh::Part>& parts);

Recipes& SharedMeshes() {
  static Recipes recipes;
  return recipes;
}

void Add(std::string& key, const void* data, std::size_t bytes) {
  key.append(static_cast<const char*>(data), bytes);
}
std::string Key(char kind, std::initializer_list<float> values) {
  std::string key(1, kind);
  for (float v : values) Add(key, &v, sizeof v);
  return key;
}

// Every triangle winds so that the cross product of its edges points along its normals; the
// renderer culls by that convention.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  auto& v = m->vertices;
  for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
    // References into the index list, so the swap below edits the mesh itself.
    auto &a = m->indices[t], &b = m->indices[t + 1], &c = m->indices[t + 2];
    // Only the direction matters for the sign test, so the sum need not be averaged or normalised.
    Vector3 n = v[a].normal + v[b].normal + v[c].normal;
    Vector3 x = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(x, n) < 0.f) std::swap(b, c);
  }
  m->RecalculateBounds();
  return m;
}

// A latitude/longitude sphere whose upper and lower halves are pushed apart by `stretch`
// (a capsule when stretch > 0).
std::shared_ptr<Mesh> Capsuloid(float r, float stretch, int seg) {
  auto m = std::make_shared<Mesh>();
  // For example, seg 16 gives 16 rings, and seg 7 is raised to 8.
  int rings = std::max(4, seg / 2) * 2;  // even, so the equator splits cleanly
  int cols = std::max(6, seg);
  for (int i = 0; i <= rings + (stretch > 0 ? 1 : 0); ++i) {
    // A capsule emits the equator twice, once for each half. With 16 rings, i = 8 and i = 9 both
    // map to ring 8, one raised and one lowered by half the stretch, and the quads between them
    // form the straight side.
    int ring = stretch > 0 && i > rings / 2 ? i - 1 : i;
    float v = static_cast<float>(ring) / static_cast<float>(rings);
    float phi = v * kPi;
    float y = std::cos(phi), s = std::sin(phi);
    float off = stretch > 0 ? (i <= rings / 2 ? stretch * 0.5f : -stretch * 0.5f) : 0.f;
    // The last column repeats the first one's position, so the index loop needs no wrap-around.
    for (int j = 0; j <= cols; ++j) {
      float th = static_cast<float>(j) / static_cast<float>(cols) * 2.f * kPi;
      Vector3 n{s * std::sin(th), y, s * std::cos(th)};
      m->vertices.push_back({n * r + Vector3{0, off, 0}, n});
    }
  }
  int rowsOut = rings + (stretch > 0 ? 1 : 0);
  for (int i = 0; i < rowsOut; ++i)
    for (int j = 0; j < cols; ++j) {
      std::uint32_t a = i * (cols + 1) + j, b = a + cols + 1;
      m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

// Here c is the centre and u and v are half-edges, so the quad measures twice their lengths. It
// always adds four new vertices, which keeps the edges between box faces sharp.
void AddQuad(Mesh& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({c - u - v, n});
  m.vertices.push_back({c + u - v, n});
  m.vertices.push_back({c + u + v, n});
  m.vertices.push_back({c - u + v, n});
  // Counter-clockwise seen from the normal's side when u x v points along n.
  if (glm::dot(glm::cross(u, v), n) >= 0)
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

std::shared_ptr<Mesh> MakeBox(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  AddQuad(*m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
  AddQuad(*m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
  AddQuad(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
  AddQuad(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
  AddQuad(*m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  AddQuad(*m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  return Finish(m);
}
}  // namespace

Mesh::Mesh() : id_(nextId++) {}

std::uint64_t Mesh::ContentKey() const {
  auto words = [](std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p + i, std::min<std::size_t>(8, bytes - i));
      h = (h ^ w) * 0x100000001b3ull;
      h ^= h >> 29;
    }
    return h;
  };
  std::uint64_t h = 0xcbf29ce484222325ull ^ (vertices.size() * 0x9e3779b97f4a7c15ull);
  h = words(h, vertices.data(), vertices.size() * sizeof(MeshVertex));
  h = words(h ^ indices.size(), indices.data(), indices.size() * sizeof(std::uint32_t));
  return h | 1;  // never 0
}

void Mesh::RecalculateBounds() {
  // Without this return, the read of the first vertex below would be out of range.
  if (vertices.empty()) {
    boundsCenter_ = boundsExtents_ = Vector3{0.f};
    boundsRadius_ = 0.f;
    return;
  }
  Vector3 lo = vertices[0].position, hi = lo;
  for (auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter_ = (lo + hi) * 0.5f;
  boundsExtents_ = (hi - lo) * 0.5f;
  float r2 = 0.f;
  // Measures to the furthest vertex instead of taking the box's half diagonal, which is tighter
  // for round shapes: a sphere of radius 0.5 gets 0.5, not 0.866.
  for (auto& v : vertices) {
    Vector3 d = v.position - boundsCenter_;
    r2 = std::max(r2, glm::dot(d, d));
  }
  boundsRadius_ = std::sqrt(r2);
}

Mesh::Ptr Mesh::Box(const Vector3& size) {
  return SharedMeshes().Get(Key('B', {size.x, size.y, size.z}), [&] { return MakeBox(size); });
}

Mesh::Ptr Mesh::Sphere(float radius, int segments) {
  return SharedMeshes().Get(Key('S', {radius, static_cast<float>(segments)}),
                            [&] { return Finish(Capsuloid(radius, 0.f, segments)); });
}

Mesh::Ptr Mesh::Capsule(float radius, float height, int segments) {
  float stretch = std::max(0.f, height - 2.f * radius);
  if (stretch <= 0.f) return Sphere(radius, segments);
  return SharedMeshes().Get(Key('P', {radius, stretch, static_cast<float>(segments)}),
                            [&] { return Finish(Capsuloid(radius, stretch, segments)); });
}

Mesh::Ptr Mesh::Cylinder(float radius, float height, int segments) {
  return SharedMeshes().Get(Key('C', {radius, height, static_cast<float>(segments)}),
                            [&] { return MakeCylinder(radius, height, segments); });
}

namespace {
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  int n = std::max(6, segments);
  float h = height * 0.5f;
  for (int j = 0; j <= n; ++j) {
    float th = static_cast<float>(j) / static_cast<float>(n) * 2.f * kPi;
    Vector3 d{std::sin(th), 0, std::cos(th)};
    m->vertices.push_back({d * radius + Vector3{0, h, 0}, d});
    m->vertices.push_back({d * radius - Vector3{0, h, 0}, d});
  }
  for (int j = 0; j < n; ++j) {
    std::uint32_t a = 2 * j;
    m->indices.insert(m->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? h : -h;
    Vector3 nrm{0, cap == 0 ? 1.f : -1.f, 0};
    auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({{0, y, 0}, nrm});
    for (int j = 0; j <= n; ++j) {
      float th = static_cast<float>(j) / static_cast<float>(n) * 2.f * kPi;
      m->vertices.push_back({{std::sin(th) * radius, y, std::cos(th) * radius}, nrm});
    }
    for (int j = 0; j < n; ++j) {
      std::uint32_t a = centre + 1 + j;
      if (cap == 0)
        m->indices.insert(m->indices.end(), {centre, a, a + 1});
      else
        m->indices.insert(m->indices.end(), {centre, a + 1, a});
    }
  }
  return Finish(m);
}
}  // namespace

Mesh::Ptr Mesh::Plane(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  AddQuad(*m, {0, 0, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, {0, 1, 0});
  return Finish(m);
}

Mesh::Ptr Mesh::RoundedBox(const Vector3& size, float radius, int segments) {
  return SharedMeshes().Get(
      Key('R', {size.x, size.y, size.z, radius, static_cast<float>(segments)}),
      [&] { return MakeRoundedBox(size, radius, segments); });
}

namespace {
std::shared_ptr<Mesh> MakeRoundedBox(const Vector3& size, float radius, int segments) {
  Vector3 h = size * 0.5f;
  float r = std::min({radius, h.x, h.y, h.z});
  if (r <= 0.f) return std::const_pointer_cast<Mesh>(Mesh::Box(size));
  // A cube sphere: every vertex of a subdivided box is pulled onto the rounded surface.
  auto m = std::make_shared<Mesh>();
  int n = std::max(1, segments) * 2 + 1;
  Vector3 inner = h - Vector3{r};
  auto place = [&](Vector3 p) {
    Vector3 c = glm::clamp(p, -inner, inner);
    Vector3 d = p - c;
    float len = glm::length(d);
    Vector3 nrm = len > 1e-6f ? d / len : Vector3{0, 1, 0};
    return MeshVertex{c + nrm * r, nrm};
  };
  for (int face = 0; face < 6; ++face) {
    int axis = face / 2;
    float sign = face % 2 == 0 ? 1.f : -1.f;
    Vector3 nAxis{0.f};
    nAxis[axis] = sign;
    Vector3 u{0.f}, v{0.f};
    u[(axis + 1) % 3] = 1.f;
    v[(axis + 2) % 3] = 1.f;
    auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        float a = -1.f + 2.f * static_cast<float>(i) / static_cast<float>(n);
        float b = -1.f + 2.f * static_cast<float>(j) / static_cast<float>(n);
        // Put the grid lines at the start of the rounding so flat faces stay flat.
        auto warp = [&](float t, float half) {
          float flat = (half - r) / half;
          float at =
              std::fabs(t) <= 1.f / 3.f
                  ? t * 3.f * flat
                  : std::copysign(flat + (std::fabs(t) - 1.f / 3.f) * 1.5f * (1.f - flat), t);
          return at * half;
        };
        Vector3 p = nAxis * h[axis];
        p += u * warp(a, h[(axis + 1) % 3]) + v * warp(b, h[(axis + 2) % 3]);
        m->vertices.push_back(place(p));
      }
    bool ccw = glm::dot(glm::cross(u, v), nAxis) > 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        std::uint32_t a = base + i * (n + 1) + j, b = a + n + 1;
        if (ccw)
          m->indices.insert(m->indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        else
          m->indices.insert(m->indices.end(), {a, b + 1, b, a, a + 1, b + 1});
      }
  }
  return Finish(m);
}
}  // namespace

Mesh::Ptr Mesh::Combine(const std::vector<Part>& parts) {
  std::string key(1, 'J');
  for (const Part& p : parts) {
    if (!p.mesh) continue;
    const std::uint64_t part[3] = {SharedMeshes().ContentKeyOf(*p.mesh), p.mesh->vertices.size(),
                                   p.mesh->indices.size()};
    Add(key, part, sizeof part);
    Add(key, &p.transform[0][0], sizeof(Matrix4));
  }
  return SharedMeshes().Get(key, [&] { return CombineParts(parts); });
}

namespace {
std::shared_ptr<Mesh> CombineParts(const std::vector<Mesh::Part>& parts) {
  auto m = std::make_shared<Mesh>();
  for (auto& p : parts) {
    if (!p.mesh) continue;
    auto base = static_cast<std::uint32_t>(m->vertices.size());
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.f;
    for (auto& v : p.mesh->vertices) {
      // The tangent moves with the surface; a mirror turns its handedness round.
      const Vector3 t = glm::mat3(p.transform) * Vector3(v.tangent);
      const float len = glm::length(t);
      m->vertices.push_back(
          {Vector3(p.transform * Vector4(v.position, 1.f)), glm::normalize(nm * v.normal),
           v.occlusion, v.uv,
           len > 1e-12f ? Vector4{t / len, mirrored ? -v.tangent.w : v.tangent.w} : v.tangent});
    }
    for (std::size_t t = 0; t + 2 < p.mesh->indices.size(); t += 3) {
      m->indices.push_back(base + p.mesh->indices[t]);
      m->indices.push_back(base + p.mesh->indices[t + (mirrored ? 2 : 1)]);
      m->indices.push_back(base + p.mesh->indices[t + (mirrored ? 1 : 2)]);
    }
  }
  m->RecalculateBounds();
  return m;
}
}  // namespace

}  // namespace mc
