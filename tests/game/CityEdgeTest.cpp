// Beyond the last streets: the layout's edge builds land to a shore, the sea, far hills and a
// skyline in a handful of meshes, solid ground wherever the soft boundary can let the player go,
// and a bad edge is refused with a line naming the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/MapGround.h"
#include "game/scenes/CityBuilder.h"
#include "game/services/SoftBoundary.h"
#include "tests/support/CityLayout.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

TEST(CityEdge, BuildsShoreHillsAndSkylineInAFewMeshes) {
  TestWorld tw;
  GameObject* env = nullptr;
  ASSERT_EQ(BuildCityFrom(CityLayout(), &env), "");
  Transform* edge = env->transform().Find("Edge");
  ASSERT_NE(edge, nullptr);
  for (const char* part : {"Land", "Beach", "Sea", "Hills", "Skyline"})
    EXPECT_NE(edge->Find(part), nullptr) << part;
  // Every piece is one merged mesh: the backdrop costs a handful of draws, not one per hill.
  auto renderers = edge->gameObject()->GetComponentsInChildren<MeshRenderer>(true);
  EXPECT_LE(renderers.size(), 5u);
  EXPECT_GT(edge->Find("Hills")->gameObject()->GetComponent<MeshRenderer>()->mesh->vertices.size(),
            1000u);
}

TEST(CityEdge, TheBoundarysLineAndTheMapsGroundComeFromTheEdge) {
  TestWorld tw;
  nlohmann::json layout = CityLayout();
  layout["edge"]["boundary"]["line"] = std::string(40, 'x');  // the longest the HUD takes
  GameObject* env = nullptr;
  ASSERT_EQ(BuildCityFrom(layout, &env), "");
  EXPECT_EQ(env->GetComponentInChildren<SoftBoundary>(true)->message, std::string(40, 'x'));
  // The minimap's ground: nothing inside the streets, the land just past them, the sea beyond
  // the shore.
  auto* ground = env->GetComponentInChildren<MapGround>(true);
  ASSERT_NE(ground, nullptr);
  const float extent = layout["extent"], land = layout["edge"]["land"];
  const float farShore = layout["edge"]["farShore"];
  EXPECT_EQ(ground->ColorAt(extent - 1.f, 0.f), nullptr);
  EXPECT_EQ(ground->ColorAt(0.f, -(extent - 1.f)), nullptr);
  ASSERT_NE(ground->ColorAt(extent + 1.f, 0.f), nullptr);
  ASSERT_NE(ground->ColorAt(0.f, (land + farShore) / 2), nullptr);
  EXPECT_NE(*ground->ColorAt(extent + 1.f, 0.f), *ground->ColorAt(0.f, (land + farShore) / 2));
}

TEST(CityEdge, GroundReachesPastWhereverTheBoundaryLetsThePlayerGo) {
  TestWorld tw;
  nlohmann::json layout = CityLayout();
  GameObject* env = nullptr;
  ASSERT_EQ(BuildCityFrom(layout, &env), "");
  auto* boundary = env->GetComponentInChildren<SoftBoundary>(true);
  ASSERT_NE(boundary, nullptr);
  const float extent = layout["extent"], margin = layout["edge"]["boundary"]["margin"];
  EXPECT_FLOAT_EQ(boundary->start, extent + margin);
  // The solid apron covers the ring from the city out to the shore, past start + ramp.
  const float land = layout["edge"]["land"];
  EXPECT_GT(land, boundary->start + boundary->ramp);
  auto ground =
      env->transform().Find("Edge/Land")->gameObject()->GetComponentsInChildren<BoxCollider>(true);
  ASSERT_EQ(ground.size(), 4u);
  float area = 0.f;
  for (BoxCollider* box : ground) area += box->size().x * box->size().z;
  EXPECT_NEAR(area, 4.f * land * land - 4.f * extent * extent, 1.f);
}

TEST(CityEdge, ALayoutWithoutAnEdgeStillBuilds) {
  TestWorld tw;
  nlohmann::json layout = CityLayout();
  layout.erase("edge");
  GameObject* env = nullptr;
  ASSERT_EQ(BuildCityFrom(layout, &env), "");
  EXPECT_EQ(env->transform().Find("Edge"), nullptr);
  EXPECT_EQ(env->GetComponentInChildren<SoftBoundary>(true), nullptr);
}

TEST(CityEdge, ABadEdgeIsRefusedNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* message;
  } cases[] = {
      {"land short of the boundary's reach", [](auto& e) { e["land"] = 250; },
       "edge.land: expected a distance beyond the boundary's margin and ramp (260 m)"},
      {"the far shore inside the land", [](auto& e) { e["farShore"] = 270; },
       "edge.farShore: expected a distance beyond land"},
      {"a skyline before the far shore", [](auto& e) { e["skyline"]["from"] = 300; },
       "edge.skyline.from: expected a distance beyond farShore"},
      {"hill heights the wrong way round",
       [](auto& e) {
         e["hills"]["height"] = {20, 5};
       },
       "edge.hills.height: expected a pair [lowest, highest] with the lowest first"},
      {"a misspelt field", [](auto& e) { e["boundary"]["margn"] = 40; },
       "edge.boundary.margn: expected only the fields margin, strength, ramp, line"},
      {"no line for the HUD", [](auto& e) { e["boundary"].erase("line"); }, "edge.boundary.line"},
      {"an empty line", [](auto& e) { e["boundary"]["line"] = ""; },
       "edge.boundary.line: expected the HUD line's text, 1 to 40 characters"},
      {"a line too long for the HUD", [](auto& e) { e["boundary"]["line"] = std::string(41, 'x'); },
       "edge.boundary.line: expected the HUD line's text, 1 to 40 characters"},
      {"a colour out of range",
       [](auto& e) {
         e["colors"]["sand"] = {1.2, 0, 0};
       },
       "edge.colors.sand: expected a colour [r, g, b] with components 0 to 1"},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    nlohmann::json layout = CityLayout();
    c.change(layout["edge"]);
    std::string error = BuildCityFrom(layout);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace mc::test
