// The minimap centres on the followed object, turns with its heading and places markers.
#include "engine/ui/Minimap.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class MinimapTest : public UiFixture {};

TEST_F(MinimapTest, MarkersLandRelativeToTheFollowedObject) {
  auto* robot = GameObject::Create("Robot");
  auto* car = GameObject::Create("Car");
  car->transform().SetPosition({500, 0, 500});
  auto* map = Element("Map", {0, 0}, {200, 200})->AddComponent<Minimap>();
  map->worldRadius = 100.f;
  map->followedObjects = {robot, car};
  Rect r{0, 0, 200, 200};  // centre 100,100; 1 px per metre

  Vector2 p;
  robot->transform().SetPosition({10, 0, 20});
  EXPECT_TRUE(map->MapPoint({60, 0, 20}, r, p));
  EXPECT_NEAR(p.x, 150, 1e-3f);
  EXPECT_NEAR(p.y, 100, 1e-3f);
  // Facing east (+X): what lies east is up the map, what lies north is to the left.
  robot->transform().SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(map->MapPoint({60, 0, 20}, r, p));
  EXPECT_NEAR(p.x, 100, 1e-3f);
  EXPECT_NEAR(p.y, 150, 1e-3f);
  EXPECT_TRUE(map->MapPoint({10, 0, 70}, r, p));
  EXPECT_NEAR(p.x, 50, 1e-3f);
  // Out of range: false, and clamped to the rim.
  EXPECT_FALSE(map->MapPoint({1000, 0, 20}, r, p));
  EXPECT_NEAR(p.y, 200, 1e-3f);

  // Following the car instead; an index out of range or a hidden target follows nothing.
  map->followIndex = 1;
  EXPECT_EQ(map->followed(), car);
  map->followIndex = 5;
  EXPECT_EQ(map->followed(), nullptr);
  map->followIndex = 0;
  robot->SetActive(false);
  EXPECT_EQ(map->followed(), nullptr);
}

TEST_F(MinimapTest, MarkersLeaveTheMapWithTheirObject) {
  auto* person = GameObject::Create("Person");
  auto* marker = person->AddComponent<MinimapMarker>();
  auto has = [&] {
    for (auto* m : MinimapMarker::live())
      if (m == marker) return true;
    return false;
  };
  EXPECT_TRUE(has());
  person->SetActive(false);
  EXPECT_FALSE(has());
  person->SetActive(true);
  EXPECT_TRUE(has());
}

}  // namespace
}  // namespace mc::test
