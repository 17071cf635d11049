// The building kit on a plain box: pilasters on the corners a street sees, a parapet and a
// rooftop unit on every roof, and a ground floor of storeys or shops only along the streets.
#include "game/scenes/BuildingKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// How many modules of each kind lie under `parent`, and where the ground floor's face.
struct Dressing {
  std::map<std::string, int> modules;
  std::vector<Vector3> groundOutward;  // each ground-floor module's facing
};

Dressing Dress(const BuildingKit::Building& b) {
  BuildingKit kit;
  auto* parent = GameObject::Create("Kit");
  kit.Add(b, parent);
  Dressing d;
  for (int i = 0; i < parent->transform().childCount(); ++i) {
    Transform* m = parent->transform().GetChild(i);
    ++d.modules[m->gameObject()->name];
    if (m->gameObject()->name == "storey" || m->gameObject()->name == "shopfront")
      d.groundOutward.push_back(m->forward());
    // Each module draws as a group of the kit's own meshes, in instanced batches.
    EXPECT_NE(m->gameObject()->GetComponent<MeshGroup>(), nullptr);
    EXPECT_GT(m->childCount(), 0);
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
    // Every roof: a parapet along each side and one unit.
    EXPECT_EQ(d.modules.at("roof"), 5);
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
  for (int i = 0; i < parent->transform().childCount(); ++i) {
    Transform* m = parent->transform().GetChild(i);
    if (m->gameObject()->name != "storey") continue;
    const float half = BuildingKit::kBay * m->localScale().x / 2;
    left = std::min(left, m->position().x - half);
    right = std::max(right, m->position().x + half);
    EXPECT_NEAR(m->position().z, -5.f + 4.f, 1e-4f);  // on the north face
    EXPECT_EQ(m->Find("storey:wall")->gameObject()->GetComponent<MeshRenderer>()->material.color,
              wall);
  }
  EXPECT_NEAR(left, 10.f - 6.f + BuildingKit::kCorner / 2, 1e-3f);
  EXPECT_NEAR(right, 10.f + 6.f - BuildingKit::kCorner / 2, 1e-3f);
}

}  // namespace
}  // namespace mc::test
