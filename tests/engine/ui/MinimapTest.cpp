// The minimap centres on the followed object, turns with its heading, places markers and shows
// the ground beyond the streets.
#include <optional>

#include "engine/ui/MapGround.h"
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

// The colour the map's ground shows at screen point (x, y), if any.
std::optional<Color> GroundAt(const Minimap& map, const Rect& r, float x, float y) {
  for (const Minimap::GroundSpan& s : map.GroundRow(r, y, 1.f))
    if (x >= s.x0 && x < s.x1) return s.color;
  return std::nullopt;
}

TEST_F(MinimapTest, TheShoreShowsBeyondTheStreetsAndNotInsideThem) {
  const Color sand{0.8f, 0.7f, 0.5f, 1.f}, sea{0.1f, 0.3f, 0.5f, 1.f};
  auto* edge = GameObject::Create("Edge")->AddComponent<MapGround>();
  edge->bands = {{180.f, 200.f, sand}, {200.f, 400.f, sea}};
  auto* robot = GameObject::Create("Robot");
  robot->transform().SetPosition({150, 0, 0});
  auto* map = Element("Map", {0, 0}, {200, 200})->AddComponent<Minimap>();
  map->worldRadius = 100.f;
  map->followedObjects = {robot};
  const Rect r{0, 0, 200, 200};  // centre 100,100; 1 px per metre

  // Facing north: east is to the right. The streets end 30 m east of the robot (x 130 on the
  // map), the sand runs 20 m, the sea beyond.
  const struct {
    float x;
    std::optional<Color> expected;
  } north[] = {{100, std::nullopt}, {128, std::nullopt}, {132, sand},
               {148, sand},         {152, sea},          {195, sea}};
  for (const auto& c : north) EXPECT_EQ(GroundAt(*map, r, c.x, 100), c.expected) << c.x;
  // Turned east, the shore is up the map (smaller y as MapPoint draws it) and no longer right.
  robot->transform().SetEulerAngles({0, 90, 0});
  Vector2 shore;
  ASSERT_TRUE(map->MapPoint({190, 0, 0}, r, shore));
  EXPECT_EQ(GroundAt(*map, r, shore.x, shore.y), sand);
  EXPECT_EQ(GroundAt(*map, r, 160, 100), std::nullopt);
  // Nothing outside the round map, and nothing once the ground's object is gone.
  EXPECT_TRUE(map->GroundRow(r, -1.f, 1.f).empty());
  edge->gameObject()->SetActive(false);
  EXPECT_TRUE(map->GroundRow(r, shore.y, 1.f).empty());
}

TEST_F(MinimapTest, WorldPointUndoesMapPoint) {
  auto* robot = GameObject::Create("Robot");
  robot->transform().SetPosition({40, 0, -25});
  robot->transform().SetEulerAngles({0, 37, 0});
  auto* map = Element("Map", {0, 0}, {200, 200})->AddComponent<Minimap>();
  map->worldRadius = 120.f;
  map->followedObjects = {robot};
  const Rect r{10, 20, 200, 200};
  for (Vector3 w : {Vector3{40, 0, -25}, Vector3{90, 0, 10}, Vector3{-20, 0, -60}}) {
    Vector2 p;
    ASSERT_TRUE(map->MapPoint(w, r, p));
    const Vector3 back = map->WorldPoint(p, r);
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.z, w.z, 1e-3f);
  }
}

}  // namespace
}  // namespace mc::test
