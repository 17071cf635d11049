// Two worlds in one process (two tests, a level and a preview), each with its own physics world:
// bodies, colliders, the layer matrix and the query switches of one never reach the other.
#include <memory>

#include "tests/engine/physics/PhysicsFixture.h"

namespace mc::test {
namespace {

constexpr int kBallLayer = 8;
constexpr int kUpperFloorLayer = 9;
constexpr int kLowerFloorLayer = 10;

// Two floors, the upper with its top at y 0 and the lower at y -5.
void Floors() {
  auto floor = [](const char* name, float top, int layer) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform().SetPosition({0, top - 0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  };
  floor("UpperFloor", 0.f, kUpperFloorLayer);
  floor("LowerFloor", -5.f, kLowerFloorLayer);
}

// A ball on layer 8 above both floors.
Rigidbody* Ball(float x) {
  GameObject* go = GameObject::Create("Ball");
  go->layer = kBallLayer;
  go->transform().SetPosition({x, 3, 0});
  go->AddComponent<SphereCollider>()->SetRadius(0.5f);
  return go->AddComponent<Rigidbody>();
}

float Height(const Rigidbody* ball) {
  return ball->transform().position().y;
}

struct WorldWithPhysics {
  TestWorld tw{0.02f};
  PhysicsWorld physics;
  bool added = (tw.world.AddSystem(&physics), true);
};

TEST(SeparateWorlds, EachWorldKeepsItsOwnBodiesAndIgnoredLayerPairs) {
  Time::fixedDeltaTime = 0.02f;
  WorldWithPhysics level;
  Physics::IgnoreLayerCollision(kBallLayer, kUpperFloorLayer);
  Floors();
  Rigidbody* levelBall = Ball(0.f);
  {
    // A second world made while the first lives: it is the current one until it goes.
    WorldWithPhysics preview;
    Physics::IgnoreLayerCollision(kBallLayer, kLowerFloorLayer);
    Floors();
    Rigidbody* previewBall = Ball(0.f);
    EXPECT_EQ(preview.physics.bodyCount(), 1) << "the level's ball stays in the level";
    EXPECT_EQ(level.physics.bodyCount(), 1);
    EXPECT_EQ(preview.physics.colliderCount(), 3);
    EXPECT_EQ(level.physics.colliderCount(), 3);

    // Both run, frame by frame, side by side.
    for (int i = 0; i < 150; ++i) {
      level.tw.Frame();
      preview.tw.Frame();
    }
    EXPECT_NEAR(Height(levelBall), -4.5f, 0.05f) << "through the upper floor, onto the lower";
    EXPECT_NEAR(Height(previewBall), 0.5f, 0.05f) << "onto the upper floor";
    EXPECT_TRUE(preview.physics.GetIgnoreLayerCollision(kBallLayer, kLowerFloorLayer));
    EXPECT_FALSE(preview.physics.GetIgnoreLayerCollision(kBallLayer, kUpperFloorLayer));
    EXPECT_TRUE(level.physics.GetIgnoreLayerCollision(kBallLayer, kUpperFloorLayer));
    EXPECT_FALSE(level.physics.GetIgnoreLayerCollision(kBallLayer, kLowerFloorLayer));

    // Queries go to the current world's physics and see only its objects.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name, "UpperFloor");
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, {0, -1, 0}).size(), 3u) << "ball and two floors";
  }

  // The preview has gone; the level goes on with its own matrix.
  EXPECT_EQ(PhysicsWorld::active(), &level.physics);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBallLayer, kUpperFloorLayer));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBallLayer, kLowerFloorLayer));
  Rigidbody* again = Ball(3.f);
  level.tw.Frames(150);
  EXPECT_NEAR(Height(again), -4.5f, 0.05f);
  EXPECT_NEAR(Height(levelBall), -4.5f, 0.05f);
}

TEST(SeparateWorlds, QueriesHitTriggersIsASettingOfEachPhysicsWorld) {
  WorldWithPhysics level;
  GameObject* zone = GameObject::Create("Zone");
  zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "the level's ray skips triggers";
  {
    WorldWithPhysics preview;
    GameObject* other = GameObject::Create("OtherZone");
    other->AddComponent<BoxCollider>()->SetIsTrigger(true);
    EXPECT_TRUE(Physics::queriesHitTriggers()) << "a new physics world starts with the default";
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  }
  EXPECT_FALSE(Physics::queriesHitTriggers());
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(SeparateWorlds, WithoutAPhysicsWorldLayerPairsAreNeitherKeptNorIgnored) {
  TestWorld tw(0.02f);
  Physics::IgnoreLayerCollision(kBallLayer, kUpperFloorLayer);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBallLayer, kUpperFloorLayer));
  PhysicsWorld physics;
  tw.world.AddSystem(&physics);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBallLayer, kUpperFloorLayer))
      << "every physics world starts with all pairs colliding";
  Physics::IgnoreLayerCollision(kBallLayer, kUpperFloorLayer);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kUpperFloorLayer, kBallLayer));
}

}  // namespace
}  // namespace mc::test
