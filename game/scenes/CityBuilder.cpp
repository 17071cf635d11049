/*
 * Builds the city of a scene from a JSON layout and lists its named places without building them.
 * The JSON is read through ContentNode, and a value outside its range is reported at the node it
 * came from. A build has two stages: the constructor reads the palette, street grid, block size
 * and water into members, then Run adds one part of the city after another below the environment
 * object. Later parts read their own JSON entries as they are reached and share the colours, the
 * water rectangle, the random sequence and the set of landmark names. Heights count from the
 * street at y 0, with the water basin below it.
 */
#include "game/scenes/CityBuilder.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Minimap.h"
#include "game/hero/WaterVolume.h"
#include "game/scenes/BuildingKit.h"
#include "game/scenes/CityEdge.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/Landmarks.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {

// The second number of the pair is a Z coordinate, but it lands in the y member of the Vector2, so
// callers read .y as Z.
Vector2 Vec2Of(const ContentNode& n, float min, float max) {
  if (n.size() != 2) n.Fail("a pair [x, z]");
  return {n[0].Float(min, max), n[1].Float(min, max)};
}

// A list of at most `max` entries: every entry costs building work at start.
ContentNode ListOf(const ContentNode& n, std::size_t max) {
  // Hands the same node back, so a caller can check the length and index the list in one
  // expression.
  if (n.size() > max) n.Fail("a list of at most " + std::to_string(max) + " entries");
  return n;
}

// Sizes the builders accept: the city is a few hundred metres across.
constexpr float kMaxExtent = 2000.f;
// Limits both a landmark's position and the height of the tower. The messages passed to Fail spell
// out 500, so they have to change together with it.
constexpr float kMaxHeight = 500.f;

// A rectangle on the ground plane. Contains uses strict comparisons, so a point exactly on an edge
// counts as outside.
struct Rect {
  float x0, z0, x1, z1;
  bool Contains(float x, float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

// One object makes one city: the random state, the landmark names and the lazily made groups all
// carry over from step to step, so a second Run would meet its own landmark names as duplicates.
class CityBuild {
 public:
  // The order of reading matters: extent_ has to be known before the streets and the water,
  // because it bounds their coordinates, and the water's depth before its surface.
  CityBuild(GameObject* env, const ContentNode& root) : env_(env), root_(root) {
    std::uint64_t seed = static_cast<std::uint64_t>(root["seed"].Int());
    // Advances the seed once by the same step that Rand uses, so a small seed does not stay in the
    // low bits, which Rand drops. The same seed and layout give the same sequence.
    rng_ = seed * 6364136223846793005ull + 1442695040888963407ull;
    ContentNode p = root["palette"];
    // Later code looks colours up with operator[], which would silently insert a default colour
    // for an unknown key. A colour used anywhere below therefore has to be in this list.
    for (const char* key : {"ground", "asphalt", "lane", "sidewalk", "plaza", "grass", "foliage",
                            "trunk", "water", "roof", "window", "climb", "pad", "padMark"})
      colors_[key] = ColorOf(p[key]);
    ContentNode b = ListOf(p["buildings"], 64);
    // Lots takes a remainder by the number of colours and Climbables uses the first one, so an
    // empty list cannot be allowed.
    if (b.size() == 0) b.Fail("a list of building colours");
    for (std::size_t i = 0; i < b.size(); ++i) buildings_.push_back(ColorOf(b[i]));
    extent_ = root["extent"].Float(60.f, kMaxExtent);
    streetWidth_ = root["streetWidth"].Float(2.f, 60.f);
    blockSize_ = root["blockSize"].Float(4.f, 500.f);
    ContentNode s = ListOf(root["streets"], 64);
    // Blocks pairs each coordinate with the next one in the list, so the list has to run in order
    // along the axis for the midpoints to be the cells between neighbouring streets.
    for (std::size_t i = 0; i < s.size(); ++i) streets_.push_back(s[i].Float(-extent_, extent_));
    // One street has no neighbour and would give no cell at all.
    if (streets_.size() < 2) s.Fail("at least two street coordinates");
    ContentNode w = root["water"];
    Vector2 wc = Vec2Of(w["center"], -extent_, extent_);
    Vector2 ws = Vec2Of(w["size"], 1.f, 2.f * extent_);
    // Stored as edges rather than centre and size: a centre of 20 with a size of 80 becomes -20 to
    // 60.
    water_ = {wc.x - ws.x / 2, wc.y - ws.y / 2, wc.x + ws.x / 2, wc.y + ws.y / 2};
    waterDepth_ = w["depth"].Float();
    // The condition is written as a negated range so that NaN fails too, since comparisons with
    // NaN are false. The same form is used in the other range checks here.
    if (!(waterDepth_ > 1.f && waterDepth_ <= 100.f))
      w["depth"].Fail("a depth above 1 m, at most 100 m");
    waterSurface_ = w["surface"].Float();
    // Needs waterDepth_ from above: with a depth of 3 the surface must lie between -3 and 0, both
    // excluded.
    if (!(waterSurface_ < 0.f && waterSurface_ > -waterDepth_))
      w["surface"].Fail("a height below the street and above the basin floor");
    // Checks just the length. The entries are read by KindOf, once for each cell it is asked
    // about, which is why the length is capped.
    ListOf(root["blocks"], 1024);
    // Without this entry the defaults in reflection_ stay in force.
    if (w.Has("reflection")) ReadReflection(w["reflection"]);
  }

  // How the water mirrors the city: "resolution" (fraction of the screen), "strength" [looking
  // down, grazing], "distortion" (fraction of the screen), "waveLength" (m).
  void ReadReflection(const ContentNode& r) {
    // Reads one number and reports `what` as the expected value when it is outside lo to hi. Both
    // ends are allowed.
    auto fraction = [](const ContentNode& n, float lo, float hi, const char* what) {
      float f = n.Float();
      if (!(f >= lo && f <= hi)) n.Fail(what);
      return f;
    };
    reflection_.resolution = fraction(r["resolution"], 0.1f, 1.f, "a fraction 0.1 to 1");
    ContentNode s = r["strength"];
    if (s.size() != 2) s.Fail("a pair [looking down, grazing] of 0 to 1");
    reflection_.facing = fraction(s[0], 0.f, 1.f, "a strength 0 to 1");
    reflection_.grazing = fraction(s[1], 0.f, 1.f, "a strength 0 to 1");
    reflection_.distortion = fraction(r["distortion"], 0.f, 0.1f, "a fraction 0 to 0.1");
    reflection_.waveLength = fraction(r["waveLength"], 0.2f, 50.f, "a length 0.2 to 50 m");
  }

  // Blocks is the step that draws random numbers, so the seed affects nothing else placed by this
  // class. Landmarks, Markers and Pads add to one set of names, so a name used twice is reported
  // by whichever of them comes later.
  void Run() {
    Sky();
    Ground();
    Streets();
    Blocks();
    Water();
    Landmarks();
    Markers();
    Pads();
    Climbables();
    if (root_.Has("edge"))
      BuildCityEdge(env_, root_["edge"], extent_, waterSurface_, colors_["water"]);
  }

 private:
  // ---------------------------------------------------------------- helpers
  float Rand() {
    // A linear congruential step, where the 64-bit overflow is the intended modulus. The lowest
    // bits of such a generator repeat after short periods, so the top 24 are used. A float holds
    // 24 bits exactly, so the result runs from 0 to 16777215/16777216 and never reaches 1.
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / 16777216.f;
  }
  float Rand(float lo, float hi) { return lo + (hi - lo) * Rand(); }

  // Without a parent the group hangs directly below the environment object.
  GameObject* Group(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, &(parent ? parent : env_)->transform());
  }

  // A box of scenery; `solid` gives it a collider.
  GameObject* Block(GameObject* parent, const std::string& name, const Vector3& centre,
                    const Vector3& size, Color c, bool solid = true, float yaw = 0.f,
                    float emission = 0.f) {
    // Callers pass `centre` in city coordinates even when the parent stands somewhere else, as
    // Building does for a roof below its building.
    auto* go = GameObject::Create(name, &parent->transform());
    go->transform().SetPosition(centre);
    go->transform().SetRotation(math::Euler(0.f, yaw, 0.f));
    go->AddComponent<MeshRenderer>(Mesh::Box(size), Material{c, emission, false});
    if (solid) {
      // The collider gets the same size as the mesh, so what is seen is what is hit. The tag goes
      // on solid boxes only, and a caller that needs another one sets it afterwards, as Climbables
      // does.
      go->AddComponent<BoxCollider>()->SetSize(size);
      go->tag = Tags::Envirenment;
    }
    return go;
  }
  // Adds no collider, so tree trunks, window bands and lane dashes do not block movement.
  GameObject* Shape(GameObject* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                    Color c, float emission = 0.f) {
    auto* go = GameObject::Create(name, &parent->transform());
    go->transform().SetPosition(at);
    go->AddComponent<MeshRenderer>(std::move(mesh), Material{c, emission, false});
    return go;
  }

  // One emitter serves both looks: smoke is slow, long-lived and grows to three times its size,
  // while fire is dense, short-lived and shrinks to 0.3 of it.
  ParticleSystem* Fire(GameObject* parent, const Vector3& at, float radius, bool smoke) {
    auto* go = GameObject::Create(smoke ? "Smoke" : "Fire", &parent->transform());
    go->transform().SetPosition(at);
    go->transform().SetRotation(math::Euler(-90.f, 0.f, 0.f));  // cone upward
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = radius;
    if (smoke) {
      ps->startSpeed = {2.f, 4.f};
      ps->startLifetime = {3.f, 5.f};
      ps->startSize = {2.f, 3.f};
      ps->endSizeFactor = 3.f;
      ps->startColor = {0.16f, 0.15f, 0.15f, 0.55f};
      ps->endColor = {0.35f, 0.35f, 0.36f, 0.f};
      ps->emission.rateOverTime = 10.f;
      ps->additive = false;
    } else {
      ps->startSpeed = {2.f, 5.f};
      ps->startLifetime = {0.5f, 1.1f};
      ps->startSize = {0.9f, 1.6f};
      ps->endSizeFactor = 0.3f;
      ps->startColor = {1.f, 0.62f, 0.15f, 1.f};
      ps->endColor = {0.9f, 0.15f, 0.05f, 0.f};
      ps->emission.rateOverTime = 45.f;
    }
    // Well above what either look needs: fire emits 45 a second for at most 1.1 s, about 50 alive,
    // and smoke 10 a second for at most 5 s, also 50.
    ps->maxParticles = 300;
    return ps;
  }

  void Tree(GameObject* parent, float x, float z) {
    // All parts scale with this one height. For 4 m the trunk is 2.4 m long around y 1.2, so it
    // stands on the ground, and the crown has a radius of 1.28 m around y 3, so it starts at 1.72
    // and hides the trunk's top.
    float hgt = Rand(3.f, 5.5f);
    Shape(parent, "Trunk", {x, hgt * 0.3f, z}, Mesh::Cylinder(0.18f, hgt * 0.6f, 8),
          colors_["trunk"]);
    Shape(parent, "Crown", {x, hgt * 0.75f, z}, Mesh::Sphere(hgt * 0.32f, 10), colors_["foliage"]);
  }

  // The authored street lamp (content/models/prop_lamppost.glb), its arm over the plaza.
  void Lamp(GameObject* parent, float x, float z, const Vector3& arm) {
    const ModelAsset::Ptr model = ModelAsset::Get("prop_lamppost");
    auto* lamp = GameObject::Create("LampPost", &parent->transform());
    lamp->transform().SetPosition({x, 0.f, z});
    // Turns the lamp so that its forward axis points along `arm`, which gives a direction and not
    // a position.
    lamp->transform().SetRotation(math::LookRotation(arm));
    ModelAsset::PlaceOptions look;
    // Replaces the model's "dark" colour with the palette's roof colour, so the lamps follow the
    // palette.
    look.recolour = {{"dark", colors_["roof"]}};
    for (int node : model->roots) model->AddMeshes(node, lamp, look);
  }

  // ---------------------------------------------------------------- sky and light
  void Sky() {
    // These settings are static, so they apply to the whole renderer and not just to this
    // environment, and they stay until other code sets them again.
    RenderSettings::ambientLight = {0.46f, 0.48f, 0.56f, 1.f};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.72f, 0.78f, 0.86f, 1.f};
    RenderSettings::fogStartDistance = 70.f;
    RenderSettings::fogEndDistance = 380.f;
    RenderSettings::skyTopColor = {0.24f, 0.46f, 0.80f, 1.f};
    RenderSettings::skyHorizonColor = {0.74f, 0.81f, 0.90f, 1.f};
    RenderSettings::skyGroundColor = {0.34f, 0.35f, 0.37f, 1.f};
    RenderSettings::shadowDistance = 90.f;
    auto* sun = Group("Sun");
    sun->transform().SetRotation(math::Euler(48.f, -35.f, 0.f));
    auto* light = sun->AddComponent<Light>();
    light->color = {1.f, 0.95f, 0.86f, 1.f};
    light->intensity = 1.1f;
  }

  // ---------------------------------------------------------------- ground, streets
  void Ground() {
    auto* g = Group("Ground");
    g->AddComponent<MeshGroup>();  // still scenery: one draw
    // The slabs reach 1 m below the basin floor, as deep as the basin's own box, so their inner
    // sides form the walls of the basin. A depth of 3 gives slabs from y -4 to 0.
    const float e = extent_, thick = waterDepth_ + 1.f;
    const Rect& w = water_;
    auto slab = [&](float x0, float z0, float x1, float z1) {
      // Leaves out a slab that has no area, which happens where the water reaches the edge of the
      // city.
      if (x1 - x0 < 0.01f || z1 - z0 < 0.01f) return;
      Block(g, "Ground", {(x0 + x1) / 2, -thick / 2, (z0 + z1) / 2}, {x1 - x0, thick, z1 - z0},
            colors_["ground"]);
    };
    // The first two slabs take the full width on either side of the water in Z, and the other two
    // fill the sides between them, so the four meet without overlapping.
    slab(-e, -e, e, w.z0);
    slab(-e, w.z1, e, e);
    slab(-e, w.z0, w.x0, w.z1);
    slab(w.x1, w.z0, e, w.z1);
  }

  // Lays a strip along X (alongX) or Z, cut where it crosses the water.
  void Strip(GameObject* parent, const std::string& name, bool alongX, float at, float width,
             float y, float height, Color c) {
    const float e = extent_;
    std::vector<std::pair<float, float>> spans{{-e, e}};
    // Tests the strip's edges and not its centre line: a 14 m street at 100 covers 93 to 107, so
    // water that starts at 105 still cuts it. Merely touching edges do not count.
    bool crosses = alongX ? (at + width / 2 > water_.z0 && at - width / 2 < water_.z1)
                          : (at + width / 2 > water_.x0 && at - width / 2 < water_.x1);
    if (crosses) {
      float a = alongX ? water_.x0 : water_.z0, b = alongX ? water_.x1 : water_.z1;
      // With an extent of 180 and water from -20 to 60, the strip becomes two pieces, -180 to -20
      // and 60 to 180.
      spans = {{-e, a}, {b, e}};
    }
    for (auto [s0, s1] : spans) {
      float mid = (s0 + s1) / 2, len = s1 - s0;
      Vector3 centre = alongX ? Vector3{mid, y, at} : Vector3{at, y, mid};
      Vector3 size = alongX ? Vector3{len, height, width} : Vector3{width, height, len};
      Block(parent, name, centre, size, c, false);
    }
  }

  // Each coordinate gives two streets, one along X and one along Z, so the grid is the same in
  // both directions.
  void Streets() {
    auto* s = Group("Streets");
    s->AddComponent<MeshGroup>();  // still scenery: one draw
    for (float at : streets_)
      for (bool alongX : {true, false}) {
        // The asphalt fills y 0 to 0.02 and the lane dashes below fill 0.025 to 0.045. The gap
        // keeps the two from flickering through each other. Neither has a collider, so the ground
        // slab carries whoever stands here.
        Strip(s, "Street", alongX, at, streetWidth_, 0.01f, 0.02f, colors_["asphalt"]);
        // Dashed centre line: one combined mesh per street.
        std::vector<Mesh::Part> dashes;
        // The dashes are 4 m long with centres 9 m apart, which leaves gaps of 5 m. Starting and
        // stopping 4 m inside the extent keeps them from sticking out past the street's ends.
        for (float d = -extent_ + 4.f; d < extent_ - 4.f; d += 9.f) {
          Vector3 p = alongX ? Vector3{d, 0.f, 0.f} : Vector3{0.f, 0.f, d};
          // A dash is dropped when its centre is over the water.
          if ((alongX ? water_.Contains(d, at) : water_.Contains(at, d))) continue;
          Vector3 size = alongX ? Vector3{4.f, 0.02f, 0.25f} : Vector3{0.25f, 0.02f, 4.f};
          dashes.push_back({Mesh::Box(size), glm::translate(Matrix4{1.f}, p)});
        }
        // The dashes are laid out around 0 across the street, and this origin moves them onto it.
        // Along the street they already hold city coordinates, so that component stays 0.
        Vector3 origin = alongX ? Vector3{0.f, 0.035f, at} : Vector3{at, 0.035f, 0.f};
        Shape(s, "Lane", origin, Mesh::Combine(dashes), colors_["lane"]);
      }
  }

  // ---------------------------------------------------------------- blocks
  std::string KindOf(float cx, float cz) const {
    // Finds a cell's kind by its centre. The first entry that matches wins, and a cell without an
    // entry gets its kind from its distance to the origin.
    ContentNode list = root_["blocks"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      ContentNode b = list[i];
      Vector2 c = Vec2Of(b["cell"], -extent_, extent_);
      // The layout gives centres as decimals and the cell's centre is computed, so a difference
      // below 1 m on each axis counts as the same cell.
      if (std::fabs(c.x - cx) < 1.f && std::fabs(c.y - cz) < 1.f) {
        std::string k = b["kind"].String();
        // The kind is read and checked only for the entry that matched a cell.
        if (k != "plaza" && k != "downtown" && k != "residential" && k != "park" && k != "landmark")
          b["kind"].Fail("one of plaza, downtown, residential, park, landmark");
        return k;
      }
    }
    return (std::fabs(cx) <= 60.f && std::fabs(cz) <= 60.f) ? "downtown" : "residential";
  }

  void Blocks() {
    auto* city = Group("Blocks");
    for (std::size_t i = 0; i + 1 < streets_.size(); ++i)
      for (std::size_t j = 0; j + 1 < streets_.size(); ++j) {
        // For example, streets at 0 and 60 give a centre of 30. With a block size of 46 the block
        // covers 7 to 53, which leaves 7 m on each side, half of a 14 m street.
        float cx = (streets_[i] + streets_[i + 1]) / 2, cz = (streets_[j] + streets_[j + 1]) / 2;
        // The centre alone decides: a cell whose centre lies in the water gets no block at all.
        if (water_.Contains(cx, cz)) continue;
        std::string kind = KindOf(cx, cz);
        auto* block =
            Group("Block_" + std::to_string(int(cx)) + "_" + std::to_string(int(cz)), city);
        block->AddComponent<MeshGroup>();  // still scenery: one draw
        const float half = blockSize_ / 2;
        // The "landmark" kind takes the sidewalk colour and matches none of the branches below, so
        // its block is bare pavement and leaves room for what Landmarks places.
        Color top = kind == "park"    ? colors_["grass"]
                    : kind == "plaza" ? colors_["plaza"]
                                      : colors_["sidewalk"];
        // The plaza is flush with the street (level starts stand on it); other blocks have a kerb.
        if (kind == "plaza")
          Block(block, "Pavement", {cx, 0.015f, cz}, {blockSize_, 0.02f, blockSize_}, top, false);
        else
          Block(block, "Pavement", {cx, 0.08f, cz}, {blockSize_, 0.16f, blockSize_}, top);
        if (kind == "downtown" || kind == "residential") {
          const bool downtown = kind == "downtown";
          // Downtown has four wide lots of 16 to 52 m buildings with shops, and residential has
          // nine narrow lots of 5 to 14 m. Lots rounds these heights to whole storeys.
          Lots(block, cx, cz, downtown ? 2 : 3, downtown ? 16.f : 5.f, downtown ? 52.f : 14.f,
               downtown);
        } else if (kind == "park") {
          // A tree takes three draws, x, z and then its height inside Tree. Changing their number
          // or order changes every random value that follows, in later blocks too.
          for (int t = 0; t < 14; ++t) {
            // One draw after the other: in a call's arguments the compiler picks the order.
            const float x = cx + Rand(-half + 3, half - 3);
            const float z = cz + Rand(-half + 3, half - 3);
            Tree(block, x, z);
          }
        } else if (kind == "plaza") {
          for (float sx : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
              // Each lamp's arm reaches in over the plaza.
              Lamp(block, cx + sx * (half - 1.5f), cz + sz * (half - 1.5f), Vector3{-sx, 0.f, -sz});
              Block(block, "Planter", {cx + sx * (half - 4.f), 0.5f, cz + sz * (half - 1.5f)},
                    {3.f, 0.7f, 1.5f}, colors_["sidewalk"]);
            }
        }
      }
  }

  // n x n lots of buildings with heights between lo and hi; the outer lots front the streets,
  // with shops downtown.
  void Lots(GameObject* block, float cx, float cz, int n, float lo, float hi, bool shops) {
    // With a block of 46 m, two lots a side are 23 m each, and the buildings on them 18 to 20.5 m
    // wide.
    const float lot = blockSize_ / n;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        float x = cx - blockSize_ / 2 + lot * (a + 0.5f),
              z = cz - blockSize_ / 2 + lot * (b + 0.5f);
        // Declarators separated by commas are evaluated from left to right, so the width is drawn
        // before the depth, unlike draws made in a call's arguments.
        float w = lot - Rand(2.5f, 5.f), d = lot - Rand(2.5f, 5.f);
        // Rounds to storeys of 3.2 m plus 0.8 m on top: a draw of 20 gives 6.25, rounded to 6, and
        // so 20.0 m. Downtown heights end up between 16.8 and 52 m, residential ones between 7.2
        // and 13.6 m.
        float hgt = std::round(Rand(lo, hi) / 3.2f) * 3.2f + 0.8f;
        BuildingKit::Building dressed;
        dressed.base = {x, 0.f, z};
        dressed.size = {w, hgt, d};
        // Rand() stays below 1, so the index stays inside the list: with three colours, 0.5 gives
        // 1.5 and picks the second.
        dressed.wall =
            buildings_[static_cast<std::size_t>(Rand() * buildings_.size()) % buildings_.size()];
        // Marks the sides that face a street: a counts along X from the west and b along Z from
        // the south. The middle lot of a 3 x 3 block gets 0, which Building takes as a building
        // without a dressed ground floor.
        dressed.streetFaces =
            (a == 0 ? BuildingKit::kWest : 0u) | (a == n - 1 ? BuildingKit::kEast : 0u) |
            (b == 0 ? BuildingKit::kSouth : 0u) | (b == n - 1 ? BuildingKit::kNorth : 0u);
        dressed.shops = shops;
        Building(block, dressed);
      }
  }

  // Takes the foot of the building and no yaw, so the body, roof and windows are lined up with the
  // axes and can be placed by plain offsets from the base. The body's box is the one part made
  // here that has a collider.
  void Building(GameObject* parent, const BuildingKit::Building& dressed) {
    const Vector3 &base = dressed.base, &size = dressed.size;
    auto* b = Block(parent, "Building", base + Vector3{0.f, size.y / 2, 0.f}, size, dressed.wall);
    // The kit's modules are drawn as instances of their own, outside the block's group.
    if (!kitParent_) kitParent_ = Group("BuildingKit");
    kit_.Add(dressed, kitParent_);
    // Centred 0.15 m above the walls and 0.3 m thick, so its top is 0.3 m above the building's
    // height. kRoofTop has to follow if this changes.
    Block(b, "Roof", base + Vector3{0.f, size.y + 0.15f, 0.f}, {size.x + 0.4f, 0.3f, size.z + 0.4f},
          colors_["roof"], false);
    // Window bands above the kit's ground floor, one combined mesh per building.
    float first = 2.2f;
    while (dressed.streetFaces && first - 0.45f < BuildingKit::kGroundFloor) first += 3.2f;
    std::vector<Mesh::Part> bands;
    // For a 20 m building without street faces the bands sit at 2.2, 5.4 and so on up to 18.2, six
    // in all. Stopping 0.8 m below the top keeps the 0.45 m upper half of a band under the roof.
    for (float y = first; y < size.y - 0.8f; y += 3.2f) {
      // Each storey has two crossing boxes. Each is 0.06 m longer than the building one way, so it
      // shows 3 cm outside two opposite walls, and covers 80% of the other way, which leaves the
      // corners as plain wall.
      bands.push_back({Mesh::Box({size.x + 0.06f, 0.9f, size.z * 0.8f}),
                       glm::translate(Matrix4{1.f}, {0, y, 0})});
      bands.push_back({Mesh::Box({size.x * 0.8f, 0.9f, size.z + 0.06f}),
                       glm::translate(Matrix4{1.f}, {0, y, 0})});
    }
    // A building too low for a band gets no windows object, and Combine is not called with an
    // empty list.
    if (!bands.empty()) Shape(b, "Windows", base, Mesh::Combine(bands), colors_["window"], 0.15f);
  }

  // ---------------------------------------------------------------- water
  void Water() {
    auto* w = Group("Water");
    w->AddComponent<MeshGroup>();  // still scenery: one draw
    const Rect& r = water_;
    Vector3 centre{(r.x0 + r.x1) / 2, 0.f, (r.z0 + r.z1) / 2};
    Vector3 size{r.x1 - r.x0, 0.f, r.z1 - r.z0};
    // The solid floor, whose top face lies at -waterDepth_. The walls around it come from the
    // slabs of Ground.
    Block(w, "Basin", centre + Vector3{0.f, -waterDepth_ - 0.5f, 0.f}, {size.x, 1.f, size.z},
          {0.3f, 0.32f, 0.3f, 1.f});
    Color water = colors_["water"];
    // Sets the transparency here, whatever alpha the palette's water colour has.
    water.a = 0.82f;
    // The box is 0.05 m thick and lowered by half of that, so its top face lies exactly at
    // waterSurface_. It has no collider, so bodies can sink through it.
    auto* surface = Block(w, "Surface", centre + Vector3{0.f, waterSurface_ - 0.025f, 0.f},
                          {size.x, 0.05f, size.z}, water, false);
    // The city mirrored in the water, at its top face.
    auto* mirror = surface->AddComponent<PlanarReflection>();
    // Lifts the mirror plane from the box's centre to its top face, so it has to stay half the
    // thickness of the surface box.
    mirror->planeOffset = 0.025f;
    mirror->resolutionScale = reflection_.resolution;
    mirror->strengthFacing = reflection_.facing;
    mirror->strengthGrazing = reflection_.grazing;
    mirror->distortion = reflection_.distortion;
    mirror->waveLength = reflection_.waveLength;
    auto* trigger = GameObject::Create("WaterTrigger", &w->transform());
    // The trigger reaches from the basin floor to 0.3 m above the street. For a depth of 3 that is
    // a box 3.3 m high centred at y -1.35.
    float top = 0.3f, bottom = -waterDepth_;
    trigger->transform().SetPosition(centre + Vector3{0.f, (top + bottom) / 2, 0.f});
    auto* box = trigger->AddComponent<BoxCollider>();
    box->SetSize({size.x, top - bottom, size.z});
    box->SetIsTrigger(true);
    auto* volume = trigger->AddComponent<WaterVolume>();
    volume->surfaceHeight = waterSurface_;
    // The height of the water itself, not of the basin. The surface is negative, so a depth of 3
    // and a surface of -0.35 give 2.65.
    volume->depth = waterDepth_ + waterSurface_;
    // A pier with a bollard line along the south bank.
    for (float x = r.x0 + 4.f; x < r.x1; x += 8.f)
      Block(w, "Bollard", {x, 0.4f, r.z0 - 0.8f}, {0.4f, 0.8f, 0.4f}, colors_["roof"]);
  }

  // ---------------------------------------------------------------- landmarks
  // Every landmark is a named child of "Landmarks", placed at its anchor and turned to its
  // facing; level data refers to it by that name.
  GameObject* Landmark(const std::string& name, const Vector3& at, float yaw,
                       const ContentNode& from) {
    // The shared parent is made by whichever landmark comes first. `from` is the JSON node that
    // gets the blame for a bad or repeated name.
    if (!landmarks_) landmarks_ = Group(std::string(kLandmarksGroup));
    if (!IsLandmarkName(name)) from.Fail("a landmark name without '/'");
    if (!landmarkNames_.insert(name).second) from.Fail("a name no other landmark uses");
    auto* go = GameObject::Create(name, &landmarks_->transform());
    go->transform().SetPositionAndRotation(at, math::Euler(0.f, yaw, 0.f));
    return go;
  }

  // A landmark building of city.json's "landmarks": its anchor, facing and optional height.
  GameObject* LandmarkBuilding(const char* key, Vector3* p, float* yaw, float* height = nullptr) {
    // Returns the landmark's placement through p and yaw so the caller can place the parts.
    // `height` is read only when the caller passes a pointer, so only such a landmark needs that
    // field.
    ContentNode l = root_["landmarks"][key];
    *yaw = Yaw(l);
    if (height) {
      *height = l["height"].Float();
      if (!(*height > 10.f && *height <= kMaxHeight))
        l["height"].Fail("a height above 10 m, at most 500 m");
    }
    *p = Position(l["position"]);
    GameObject* landmark = Landmark(key, *p, *yaw, l);
    landmark->AddComponent<MeshGroup>();  // still scenery: one draw
    return landmark;
  }

  // A point of the city: inside its extent, and not far above or below the ground.
  Vector3 Position(const ContentNode& n) const {
    Vector3 p = n.Vec3();
    if (!(std::fabs(p.x) <= extent_ && std::fabs(p.z) <= extent_ && p.y >= -100.f &&
          p.y <= kMaxHeight))
      n.Fail("[x, y, z] inside the city (x and z within the extent, y from -100 to 500)");
    return p;
  }
  // A missing yaw means 0, and two full turns either way are accepted.
  static float Yaw(const ContentNode& n) {
    return n.Has("yaw") ? n["yaw"].Float(-720.f, 720.f) : 0.f;
  }
  static Vector3 Size(const ContentNode& n, float max) {
    Vector3 s = n.Vec3();
    if (!(s.x > 0.f && s.y > 0.f && s.z > 0.f && s.x <= max && s.y <= max && s.z <= max))
      n.Fail("sizes [x, y, z] above 0 and at most " + std::to_string(static_cast<int>(max)) + " m");
    return s;
  }

  // Places `local` (relative to a landmark facing `yaw`) in the world.
  static Vector3 At(const Vector3& origin, float yaw, const Vector3& local) {
    // Turns the offset first and then adds the origin, so `local` is measured along the building's
    // own sides. A turn about Y leaves its height as it is.
    return origin + math::Euler(0.f, yaw, 0.f) * local;
  }

  // `at` is the point on the ground or roof below the pad. The disc is 0.12 m thick and raised by
  // half of that, so it rests on the point.
  void Pad(GameObject* parent, const Vector3& at, float radius) {
    auto* pad = GameObject::Create("LandingPad", &parent->transform());
    pad->transform().SetPosition(at + Vector3{0.f, 0.06f, 0.f});
    pad->AddComponent<MeshRenderer>(Mesh::Cylinder(radius, 0.12f, 24),
                                    Material{colors_["pad"], 0.f, false});
    auto* col = pad->AddComponent<BoxCollider>();
    // A square box stands in for the round disc: for a radius of 4 it is 6.4 m wide, against the
    // disc's 8 m.
    col->SetSize({radius * 1.6f, 0.12f, radius * 1.6f});
    // The flying car stops on it and offers the way back to the robot.
    pad->tag = Tags::LandingPad;
    std::vector<Mesh::Part> h{
        {Mesh::Box({0.4f, 0.02f, radius}), glm::translate(Matrix4{1.f}, {-radius * 0.3f, 0, 0})},
        {Mesh::Box({0.4f, 0.02f, radius}), glm::translate(Matrix4{1.f}, {radius * 0.3f, 0, 0})},
        {Mesh::Box({radius * 0.6f, 0.02f, 0.4f}), Matrix4{1.f}}};
    // The pad's top is 0.12 m above `at`, so the 0.02 m thick letter lies right on it, from 0.12
    // to 0.14.
    Shape(pad, "H", at + Vector3{0.f, 0.13f, 0.f}, Mesh::Combine(h), colors_["padMark"], 0.3f);
  }

  // A roof pad of a landmark building: a landmark of its own ("<building>Pad").
  void RoofPad(const std::string& building, const Vector3& at, float yaw, float radius) {
    // The pad has no JSON entry of its own, so a name clash is reported at the building's entry.
    // Its name is taken for markers and landing pads as well.
    Pad(Landmark(building + "Pad", at, yaw, root_["landmarks"][building]), at, radius);
  }

  // A landmark's dot and name on the minimap (shown while it is in range).
  static void MapLabel(GameObject* landmark, const char* name, Color color) {
    auto* marker = landmark->AddComponent<MinimapMarker>();
    marker->label = name;
    marker->color = color;
    marker->size = 9.f;
  }

  void Landmarks() {
    // Each LandmarkBuilding call overwrites these variables, so the parts of a building have to be
    // placed before the next call.
    float yaw = 0.f, height = 0.f;
    Vector3 p{0.f};

    // Police station: blue and white, a light bar, and a yard in front.
    auto* police = LandmarkBuilding("policeStation", &p, &yaw);
    MapLabel(police, "Police", Color{0.35f, 0.55f, 1.f, 1.f});
    Block(police, "Hall", At(p, yaw, {0, 5, 0}), {24, 10, 14}, {0.90f, 0.92f, 0.95f, 1.f}, true,
          yaw);
    // The stripe is 0.2 m larger than the hall both ways, so it stands 0.1 m out of the walls
    // instead of sharing their faces.
    Block(police, "Stripe", At(p, yaw, {0, 7.5f, 0}), {24.2f, 1.2f, 14.2f},
          {0.12f, 0.28f, 0.66f, 1.f}, false, yaw);
    Block(police, "Sign", At(p, yaw, {0, 8.6f, 7.2f}), {9, 1.4f, 0.3f}, {0.12f, 0.28f, 0.66f, 1.f},
          false, yaw, 0.3f);
    Block(police, "LightRed", At(p, yaw, {-1.2f, 10.4f, 6}), {2, 0.6f, 0.6f},
          {1.f, 0.15f, 0.1f, 1.f}, false, yaw, 1.f);
    Block(police, "LightBlue", At(p, yaw, {1.2f, 10.4f, 6}), {2, 0.6f, 0.6f},
          {0.2f, 0.4f, 1.f, 1.f}, false, yaw, 1.f);
    Block(police, "Door", At(p, yaw, {0, 1.6f, 7.05f}), {3.5f, 3.2f, 0.2f},
          {0.2f, 0.22f, 0.3f, 1.f}, false, yaw);
    // The height of 10 is the top of the hall. A radius of 4 around (-6, -2) stays inside its 24 x
    // 14 m roof.
    RoofPad("policeStation", At(p, yaw, {-6, 10.f, -2}), yaw, 4.f);

    // Hospital: white with a red cross, an ambulance bay in front and a roof pad.
    auto* hospital = LandmarkBuilding("hospital", &p, &yaw);
    MapLabel(hospital, "Hospital", Color{0.95f, 0.95f, 0.96f, 1.f});
    Block(hospital, "Wing", At(p, yaw, {0, 7, 0}), {30, 14, 16}, {0.95f, 0.95f, 0.96f, 1.f}, true,
          yaw);
    Block(hospital, "Tower", At(p, yaw, {-8, 12, -2}), {10, 24, 10}, {0.92f, 0.93f, 0.95f, 1.f},
          true, yaw);
    Block(hospital, "CrossV", At(p, yaw, {6, 10, 8.1f}), {1.4f, 4.5f, 0.2f},
          {0.9f, 0.1f, 0.12f, 1.f}, false, yaw, 0.4f);
    Block(hospital, "CrossH", At(p, yaw, {6, 10, 8.1f}), {4.5f, 1.4f, 0.2f},
          {0.9f, 0.1f, 0.12f, 1.f}, false, yaw, 0.4f);
    Block(hospital, "Canopy", At(p, yaw, {0, 3.6f, 10}), {10, 0.4f, 4}, {0.6f, 0.65f, 0.7f, 1.f},
          false, yaw);
    // Rests on the 14 m high wing. The pad covers x 3.5 to 12.5, clear of the tower, which ends at
    // x -3.
    RoofPad("hospital", At(p, yaw, {8, 14.f, -2}), yaw, 4.5f);

    // Petrol pump: canopy on four pillars over three pumps, and a kiosk.
    auto* pump = LandmarkBuilding("petrolPump", &p, &yaw);
    MapLabel(pump, "Petrol", Color{0.95f, 0.82f, 0.15f, 1.f});
    Block(pump, "Canopy", At(p, yaw, {0, 5.2f, 0}), {16, 0.8f, 10}, {0.95f, 0.82f, 0.15f, 1.f},
          true, yaw);
    Block(pump, "CanopyEdge", At(p, yaw, {0, 5.2f, 0}), {16.2f, 0.3f, 10.2f},
          {0.85f, 0.15f, 0.1f, 1.f}, false, yaw);
    // The pillars are 4.8 m high and stand on the ground, so they end exactly at the canopy's
    // underside: 5.2 minus half of 0.8.
    for (float sx : {-7.f, 7.f})
      for (float sz : {-4.f, 4.f})
        Block(pump, "Pillar", At(p, yaw, {sx, 2.4f, sz}), {0.5f, 4.8f, 0.5f},
              {0.8f, 0.8f, 0.8f, 1.f}, true, yaw);
    for (float sx : {-4.f, 0.f, 4.f}) {
      Block(pump, "Pump", At(p, yaw, {sx, 0.9f, 0}), {0.9f, 1.8f, 0.6f}, {0.85f, 0.15f, 0.1f, 1.f},
            true, yaw);
      Block(pump, "Display", At(p, yaw, {sx, 1.4f, 0.32f}), {0.6f, 0.4f, 0.05f},
            {0.4f, 1.f, 0.5f, 1.f}, false, yaw, 0.8f);
    }
    Block(pump, "Kiosk", At(p, yaw, {0, 2, -12}), {10, 4, 6}, {0.88f, 0.86f, 0.8f, 1.f}, true, yaw);
    Block(pump, "SignPole", At(p, yaw, {10, 4, 6}), {0.4f, 8, 0.4f}, {0.6f, 0.6f, 0.6f, 1.f}, true,
          yaw);
    Block(pump, "SignBoard", At(p, yaw, {10, 8, 6}), {3, 2, 0.3f}, {0.95f, 0.82f, 0.15f, 1.f},
          false, yaw, 0.3f);

    // The tall burning building: a dark tower with fire and smoke on the roof, whose top is a
    // landmark of its own ("burningTowerRoof").
    auto* tower = LandmarkBuilding("burningTower", &p, &yaw, &height);
    MapLabel(tower, "Tower", Color{1.f, 0.5f, 0.15f, 1.f});
    BuildingKit::Building dressed;
    dressed.base = p;
    dressed.size = {14.f, height, 14.f};
    dressed.wall = {0.55f, 0.5f, 0.48f, 1.f};
    dressed.streetFaces = BuildingKit::kNorth | BuildingKit::kSouth | BuildingKit::kEast |
                          BuildingKit::kWest;  // it stands alone
    Building(tower, dressed);
    Fire(tower, p + Vector3{3.f, height + 0.8f, 3.f}, 2.5f, false);
    // The walls are 7 m from the centre, so an offset of 7.2 puts these flames just outside the
    // wall at three quarters of the height.
    Fire(tower, p + Vector3{-4.f, height * 0.75f, 7.2f}, 1.5f, false);
    Fire(tower, p + Vector3{0.f, height + 3.f, 0.f}, 3.f, true);
    // The top of the roof slab, not of the walls: a height of 60 puts it at 60.3 above the tower's
    // foot.
    Landmark("burningTowerRoof", p + Vector3{0.f, height + kRoofTop, 0.f}, yaw,
             root_["landmarks"]["burningTower"]);
  }

  // Plain named spots of city.json's "markers" (the plaza start, the ring road).
  void Markers() {
    ContentNode markers = root_["markers"];
    // The loop takes each landmark's name from the object's key, which an array would not have.
    if (!markers.json().is_object()) markers.Fail("an object of named markers");
    for (auto it = markers.json().begin(); it != markers.json().end(); ++it) {
      ContentNode m = markers[it.key()];
      Landmark(it.key(), Position(m["position"]), Yaw(m), m);
    }
  }

  void Pads() {
    ContentNode list = ListOf(root_["landingPads"], 64);
    for (std::size_t i = 0; i < list.size(); ++i) {
      ContentNode pad = list[i];
      Vector3 at = Position(pad["position"]);
      // The name's own node is passed on, so a bad or repeated name is reported there. These pads
      // have no facing.
      Pad(Landmark(pad["name"].String(), at, 0.f, pad["name"]), at, 4.f);
    }
  }

  // ---------------------------------------------------------------- climbing
  void Climbables() {
    auto* group = Group("Climbables");
    group->AddComponent<MeshGroup>();  // still scenery: one draw
    ContentNode t = root_["climbTower"];
    Vector3 tp = Position(t["position"]), ts = Size(t["size"], 100.f);
    // The tower's position is its foot, hence the lift by half its height. The position of a
    // climbable below is its centre.
    Block(group, "ClimbTower", tp + Vector3{0.f, ts.y / 2, 0.f}, ts, buildings_[0]);
    ContentNode list = ListOf(root_["climbables"], 256);
    for (std::size_t i = 0; i < list.size(); ++i) {
      ContentNode c = list[i];
      std::string name = c["name"].String();
      if (name != "climbObject" && name != "climbObjectOh" && name != "climbObjectTop" &&
          name != "climbObjectTopOh" && name != "climbWall" && name != "climbArea")
        c["name"].Fail(
            "one of climbObject, climbObjectOh, climbObjectTop, climbObjectTopOh, climbWall, "
            "climbArea");
      Vector3 at = Position(c["position"]), size = Size(c["size"], 100.f);
      float yaw = c["yaw"].Float(-720.f, 720.f);
      auto* piece = Block(group, name, at, size, colors_["climb"], true, yaw, 0.1f);
      // Has to come after Block, which has just given the solid piece the scenery tag.
      piece->layer = Layers::Climbable;
      piece->tag = Tags::Untagged;
      // Overhangs hang from a frame of two posts.
      if (name.size() > 2 && name.compare(name.size() - 2, 2, "Oh") == 0)
        for (float side : {-0.5f, 0.5f}) {
          // One post at each end of the piece, half its width from the centre and turned with it.
          Vector3 post = At(at, yaw, {side * size.x, 0.f, 0.f});
          // The post runs from the street up to the centre of the piece: for a piece at y 6 it is
          // 6 m high and centred at 3.
          Block(group, "Post", {post.x, at.y / 2, post.z}, {0.3f, at.y, 0.3f}, colors_["roof"]);
        }
    }
  }

  // A building's roof slab reaches this far above its height.
  static constexpr float kRoofTop = 0.3f;

  GameObject* env_;
  GameObject* landmarks_ = nullptr;
  // Holds the names of landmarks, markers and pads alike, including those made up in code, because
  // level data finds them all by name in one group.
  std::set<std::string> landmarkNames_;
  ContentNode root_;
  BuildingKit kit_;
  GameObject* kitParent_ = nullptr;
  std::uint64_t rng_ = 0;
  std::map<std::string, Color> colors_;
  std::vector<Color> buildings_;
  std::vector<float> streets_;
  // The constructor replaces these values with those of the layout.
  float extent_ = 180.f, streetWidth_ = 14.f, blockSize_ = 46.f, waterDepth_ = 3.f,
        waterSurface_ = -0.35f;
  struct {
    float resolution = 0.5f, facing = 0.25f, grazing = 0.85f, distortion = 0.012f, waveLength = 3.f;
  } reflection_;
  Rect water_{};
};

std::filesystem::path DefaultLayout() {
  return ContentDir() / "city" / "city.json";
}

}  // namespace

// `storage` holds the parsed JSON and is declared before the node read from it, so it outlives
// both the node and the whole build. The returned object is the one passed in.
GameObject* BuildCity(GameObject* environment, const std::filesystem::path& layoutFile) {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(layoutFile, storage);
  CityBuild(environment, root).Run();
  return environment;
}

GameObject* BuildCity(GameObject* environment) {
  return BuildCity(environment, DefaultLayout());
}

// Reads the default layout again and needs no built city. It lists the names written in the file,
// landmarks first, then markers and landing pads. Names that the build makes up itself, such as
// "hospitalPad" or "burningTowerRoof", are not among them.
std::vector<CityLandmark> CityLandmarks() {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(DefaultLayout(), storage);
  std::vector<CityLandmark> out;
  for (const char* section : {"landmarks", "markers"}) {
    ContentNode group = root[section];
    for (auto it = group.json().begin(); it != group.json().end(); ++it) {
      ContentNode l = group[it.key()];
      out.push_back({it.key(), l["position"].Vec3(), l.Float("yaw", 0.f)});
    }
  }
  ContentNode pads = root["landingPads"];
  // The yaw of 0 matches the facing that Pads gives these landmarks.
  for (std::size_t i = 0; i < pads.size(); ++i)
    out.push_back({pads[i]["name"].String(), pads[i]["position"].Vec3(), 0.f});
  return out;
}

}  // namespace mc
