// The building kit on a plain box: pilasters on the corners a street sees, a parapet and a
// rooftop unit on every roof, and a ground floor of storeys or shops only along the streets.
#include "game/scenes/BuildingKit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// How many modules of each kind lie under `parent` (by their pieces: one "<module>:wall" a
// module, the roof's unit "roof:unit"), how many groups, and where the ground floor's face.
struct Dressing {
  std::map<std::string, int> modules;
  std::map<std::string, int> groups;
  std::vector<Vector3> groundOutward;  // each ground-floor module's facing
};

Dressing Dress(const BuildingKit::Building& b) {
  BuildingKit kit;
  auto* parent = GameObject::Create("Kit");
  kit.Add(b, parent);
  Dressing d;
  for (int i = 0; i < parent->transform().childCount(); ++i) {
    Transform* g = parent->transform().GetChild(i);
    ++d.groups[g->gameObject()->name];
    // Each group draws as one joined mesh of the kit's own meshes, in instanced batches.
    EXPECT_NE(g->gameObject()->GetComponent<MeshGroup>(), nullptr);
    EXPECT_GT(g->childCount(), 0);
    for (int j = 0; j < g->childCount(); ++j) {
      Transform* piece = g->GetChild(j);
      const std::string& name = piece->gameObject()->name;
      EXPECT_NE(piece->gameObject()->GetComponent<MeshRenderer>(), nullptr) << name;
      const std::size_t colon = name.find(':');
      if (name.substr(colon) != ":wall" && name != "roof:unit") continue;
      ++d.modules[name.substr(0, colon)];
      if (name == "storey:wall" || name == "shopfront:wall")
        d.groundOutward.push_back(piece->forward());
    }
  }
  return d;
}

TEST(BuildingKit, DressesTheStreetFacesAndLeavesTheHiddenOnesPlain) {
  TestWorld tw;
  const Color wall{0.5f, 0.4f, 0.3f, 1.f};
  struct Case {
    const char* what;
    unsigned streets;
    bool shops;
    int corners, storeys, shopfronts;
  } cases[] = {
      // 12 m wide on X (two bays of at least 5.5 m between the pilasters), 8 m deep on Z (one).
      {"north face, houses", BuildingKit::kNorth, false, 2, 2, 0},
      {"north face, shops", BuildingKit::kNorth, true, 2, 0, 2},
      {"a corner lot", BuildingKit::kNorth | BuildingKit::kEast, false, 3, 3, 0},
      {"an inner lot", 0u, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Dressing d = Dress({{0.f, 0.f, 0.f}, {12.f, 10.f, 8.f}, wall, c.streets, c.shops});
    EXPECT_EQ(d.modules.count("corner") ? d.modules.at("corner") : 0, c.corners);
    EXPECT_EQ(d.modules.count("storey") ? d.modules.at("storey") : 0, c.storeys);
    EXPECT_EQ(d.modules.count("shopfront") ? d.modules.at("shopfront") : 0, c.shopfronts);
    // Every roof: a parapet along each side and one unit, in one group.
    EXPECT_EQ(d.modules.at("roof"), 5);
    EXPECT_EQ(d.groups.at("roof"), 1);
    // One group carries all the corners, one each street side's ground floor.
    EXPECT_EQ(d.groups.count("corner") ? d.groups.at("corner") : 0, c.streets ? 1 : 0);
    EXPECT_EQ(d.groups.count(c.shops ? "shopfront" : "storey")
                  ? d.groups.at(c.shops ? "shopfront" : "storey")
                  : 0,
              std::popcount(c.streets));
    for (const Vector3& out : d.groundOutward) {
      const bool north = out.z > 0.99f, east = out.x > 0.99f;
      EXPECT_TRUE((north && (c.streets & BuildingKit::kNorth)) ||
                  (east && (c.streets & BuildingKit::kEast)));
    }
  }
}

TEST(BuildingKit, TheGroundFloorFillsTheFaceBetweenThePilastersInTheBuildingsColour) {
  TestWorld tw;
  const Color wall{0.2f, 0.6f, 0.4f, 1.f};
  BuildingKit kit;
  auto* parent = GameObject::Create("Kit");
  kit.Add({{10.f, 0.f, -5.f}, {12.f, 10.f, 8.f}, wall, BuildingKit::kNorth, false}, parent);
  float left = 1e9f, right = -1e9f;
  Transform* row = parent->transform().Find("storey");
  ASSERT_NE(row, nullptr);
  for (int i = 0; i < row->childCount(); ++i) {
    Transform* m = row->GetChild(i);
    if (m->gameObject()->name != "storey:wall") continue;
    const float half = BuildingKit::kBay * m->localScale().x / 2;
    left = std::min(left, m->position().x - half);
    right = std::max(right, m->position().x + half);
    EXPECT_NEAR(m->position().z, -5.f + 4.f, 1e-4f);  // on the north face
    EXPECT_EQ(m->gameObject()->GetComponent<MeshRenderer>()->material.color, wall);
  }
  EXPECT_NEAR(left, 10.f - 6.f + BuildingKit::kCorner / 2, 1e-3f);
  EXPECT_NEAR(right, 10.f + 6.f - BuildingKit::kCorner / 2, 1e-3f);
}

// The kit lines every street, so each module is built light (its fine relief lives in the
// wall's normal map), yet still shows what a street reads it by: windows with their frames, a
// shop's door, awning and sign, the rooftop unit.
TEST(BuildingKit, ItsModulesStayLightAndKeepWhatAStreetReadsThemBy) {
  TestWorld tw;
  const struct {
    const char* file;
    std::size_t maxTriangles;
    std::vector<std::string> shows;
  } cases[] = {
      {"building_storey", 250, {"wall", "frame", "window"}},
      {"building_shopfront", 400, {"wall", "frame", "window", "dark", "awning", "sign"}},
      {"building_corner", 100, {"wall"}},
      {"building_roof", 150, {"wall", "frame", "unit", "dark"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ModelAsset::Ptr m = ModelAsset::Get(c.file);
    std::size_t triangles = 0;
    std::map<std::string, std::size_t> byMaterial;
    for (const ModelNode& n : m->nodes)
      for (const ModelPrimitive& p : n.primitives) {
        const std::size_t t = p.mesh->indices.size() / 3;
        triangles += t;
        if (p.material >= 0)
          byMaterial[m->materials[static_cast<std::size_t>(p.material)].name] += t;
      }
    EXPECT_LE(triangles, c.maxTriangles);
    for (const std::string& slot : c.shows) EXPECT_GT(byMaterial[slot], 0u) << slot;
  }
}

}  // namespace
}  // namespace mc::test
