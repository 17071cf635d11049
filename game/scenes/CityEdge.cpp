#include "game/scenes/CityEdge.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/MapGround.h"
#include "game/scenes/ContentFields.h"
#include "game/services/SoftBoundary.h"
#include "game/state/Tags.h"

namespace mc {

namespace {

constexpr float kMaxDistance = 5000.f;
constexpr float kApronThickness = 4.f;
constexpr std::size_t kMaxLine = 40;

// A square ring around the centre, from half-size `inner` to `outer`, as four boxes (centre and
// size each) whose tops lie at `top`.
struct Slab {
  Vector3 centre, size;
};
std::vector<Slab> Ring(float inner, float outer, float top, float thickness) {
  const float y = top - thickness / 2, width = outer - inner, mid = (inner + outer) / 2;
  return {{{0.f, y, mid}, {2 * outer, thickness, width}},
          {{0.f, y, -mid}, {2 * outer, thickness, width}},
          {{mid, y, 0.f}, {width, thickness, 2 * inner}},
          {{-mid, y, 0.f}, {width, thickness, 2 * inner}}};
}

std::vector<Mesh::Part> Parts(const std::vector<Slab>& slabs) {
  std::vector<Mesh::Part> parts;
  parts.reserve(slabs.size());
  for (const Slab& s : slabs)
    parts.push_back({Mesh::Box(s.size), glm::translate(Matrix4{1.f}, s.centre)});
  return parts;
}

class EdgeBuild {
 public:
  EdgeBuild(GameObject* env, const ContentNode& edge, float extent, float surface, Color water)
      : edge_(edge), extent_(extent), surface_(surface), water_(water) {
    ExpectOnlyFields(edge, {"seed", "land", "beach", "farShore", "horizon", "hills", "skyline",
                            "colors", "boundary"});
    rng_ = static_cast<std::uint64_t>(edge["seed"].Int()) * 2862933555777941757ull + 3037000493ull;
    ContentNode b = edge["boundary"];
    ExpectOnlyFields(b, {"margin", "strength", "ramp", "line"});
    margin_ = b["margin"].Float(0.f, kMaxDistance);
    line_ = b["line"].String();
    // One line across the top of the HUD.
    if (line_.empty() || line_.size() > kMaxLine)
      b["line"].Fail("the HUD line's text, 1 to " + std::to_string(kMaxLine) + " characters");
    strength_ = b["strength"].Float(0.05f, 20.f);
    ramp_ = b["ramp"].Float(1.f, kMaxDistance);
    // The pushed robot or car never gets past start + ramp: the land reaches beyond that, so
    // whatever lands there lands on ground.
    land_ = Beyond(edge["land"], extent_ + margin_ + ramp_, "the boundary's margin and ramp");
    beach_ = edge["beach"].Float(0.f, land_ - extent_);
    farShore_ = Beyond(edge["farShore"], land_, "land");
    horizon_ = Beyond(edge["horizon"], farShore_, "farShore");
    ContentNode c = edge["colors"];
    ExpectOnlyFields(c, {"land", "sand", "hill", "skyline"});
    for (const char* key : {"land", "sand", "hill", "skyline"}) colors_.push_back(ColorOf(c[key]));
    root_ = GameObject::Create("Edge", &env->transform());
  }

  GameObject* Run() {
    Apron();
    Sea();
    Hills(edge_["hills"]);
    Skyline(edge_["skyline"]);
    auto* boundary = root_->AddComponent<SoftBoundary>();
    boundary->start = extent_ + margin_;
    boundary->strength = strength_;
    boundary->ramp = ramp_;
    boundary->message = line_;
    MapBands();
    return root_;
  }

 private:
  enum ColorIndex { kLand, kSand, kHill, kSkyline };

  // A distance above `below` and at most kMaxDistance.
  static float Beyond(const ContentNode& n, float below, const std::string& what) {
    float f = n.Float();
    if (!(f > below && f <= kMaxDistance))
      n.Fail("a distance beyond " + what + " (" + std::to_string(static_cast<int>(below)) +
             " m), at most " + std::to_string(static_cast<int>(kMaxDistance)) + " m");
    return f;
  }
  // A pair [lo, hi] with min <= lo <= hi <= max.
  static Vector2 Range(const ContentNode& n, float min, float max) {
    if (n.size() != 2) n.Fail("a pair [lowest, highest]");
    Vector2 r{n[0].Float(min, max), n[1].Float(min, max)};
    if (r.x > r.y) n.Fail("a pair [lowest, highest] with the lowest first");
    return r;
  }
  float Rand() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / 16777216.f;
  }
  float Rand(Vector2 range) { return range.x + (range.y - range.x) * Rand(); }

  GameObject* Shape(const std::string& name, const std::vector<Mesh::Part>& parts, Color c) {
    auto* go = GameObject::Create(name, &root_->transform());
    auto* r = go->AddComponent<MeshRenderer>(Mesh::Combine(parts), Material{c, 0.f, false});
    // Flat ground and far shapes beyond the shadows' reach: nothing for the shadow pass.
    r->castShadows = false;
    return go;
  }

  // A point on the square ring between half-sizes `inner` and `outer`, all round the city.
  Vector3 OnRing(float inner, float outer) {
    float along = Rand() * 2.f - 1.f, across = inner + (outer - inner) * Rand();
    switch (static_cast<int>(Rand() * 4.f) % 4) {
      case 0:
        return {along * across, 0.f, across};
      case 1:
        return {along * across, 0.f, -across};
      case 2:
        return {across, 0.f, along * across};
      default:
        return {-across, 0.f, along * across};
    }
  }

  // The ground from the city to the shore, solid, its outer strip sand, and the far shore's.
  void Apron() {
    const float sand = land_ - beach_;
    // The far shore's land is the same colour: one mesh, one draw for both.
    std::vector<Mesh::Part> ground = Parts(Ring(extent_, sand, 0.f, kApronThickness));
    for (Mesh::Part& far : Parts(Ring(farShore_, horizon_, 0.f, 1.f))) ground.push_back(far);
    auto* land = Shape("Land", ground, colors_[kLand]);
    if (beach_ > 0.f)
      Shape("Beach", Parts(Ring(sand, land_, 0.f, kApronThickness)), colors_[kSand]);
    for (const Slab& s : Ring(extent_, land_, 0.f, kApronThickness)) {
      auto* piece = GameObject::Create("Ground", &land->transform());
      piece->transform().SetPosition(s.centre);
      piece->AddComponent<BoxCollider>()->SetSize(s.size);
      piece->tag = Tags::Envirenment;
    }
  }

  // The same land, shore and sea on the minimap, a little darker so that its markers stand out.
  void MapBands() {
    auto dim = [](Color c) { return Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 0.95f}; };
    const float sand = land_ - beach_;
    root_->AddComponent<MapGround>()->bands = {{extent_, sand, dim(colors_[kLand])},
                                               {sand, land_, dim(colors_[kSand])},
                                               {land_, farShore_, dim(water_)},
                                               {farShore_, horizon_, dim(colors_[kLand])}};
  }

  // Open water from the shore to the far shore (whose land, out to the horizon, is the apron's).
  void Sea() { Shape("Sea", Parts(Ring(land_, farShore_, surface_, 0.1f)), water_); }

  // Low rounded hills along the far shore: domes of "radius" and "height" within "depth" of it.
  void Hills(const ContentNode& h) {
    ExpectOnlyFields(h, {"count", "depth", "radius", "height"});
    const int count = h["count"].Int(0, 512);
    const float depth = h["depth"].Float(0.f, horizon_ - farShore_);
    const Vector2 radius = Range(h["radius"], 1.f, 500.f), height = Range(h["height"], 0.5f, 300.f);
    std::vector<Mesh::Part> domes;
    for (int i = 0; i < count; ++i) {
      const Vector3 at = OnRing(farShore_ + radius.y * 0.5f, farShore_ + depth);
      const float r = Rand(radius), y = Rand(height);
      domes.push_back(
          {Mesh::Sphere(1.f, 12), glm::scale(glm::translate(Matrix4{1.f}, at), Vector3{r, y, r})});
    }
    if (!domes.empty()) Shape("Hills", domes, colors_[kHill]);
  }

  // Towers of a city across the water, between "from" and "to", for the fog to fade.
  void Skyline(const ContentNode& s) {
    ExpectOnlyFields(s, {"count", "from", "to", "width", "height"});
    const int count = s["count"].Int(0, 1024);
    const float from = Beyond(s["from"], farShore_, "farShore");
    const float to = Beyond(s["to"], from, "from");
    const Vector2 width = Range(s["width"], 1.f, 200.f), height = Range(s["height"], 1.f, 500.f);
    std::vector<Mesh::Part> towers;
    for (int i = 0; i < count; ++i) {
      const Vector3 at = OnRing(from, to);
      const float w = Rand(width), d = Rand(width), y = Rand(height);
      towers.push_back(
          {Mesh::Box({w, y, d}), glm::translate(Matrix4{1.f}, at + Vector3{0.f, y / 2, 0.f})});
    }
    if (!towers.empty()) Shape("Skyline", towers, colors_[kSkyline]);
  }

  ContentNode edge_;
  GameObject* root_ = nullptr;
  float extent_, surface_;
  Color water_;
  std::uint64_t rng_ = 0;
  float margin_ = 0.f, strength_ = 1.f, ramp_ = 1.f, land_ = 0.f, beach_ = 0.f, farShore_ = 0.f,
        horizon_ = 0.f;
  std::vector<Color> colors_;
  std::string line_;
};

}  // namespace

GameObject* BuildCityEdge(GameObject* environment, const ContentNode& edge, float extent,
                          float waterSurface, Color water) {
  return EdgeBuild(environment, edge, extent, waterSurface, water).Run();
}

}  // namespace mc
