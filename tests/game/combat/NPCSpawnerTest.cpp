// Enemies made in play: the spawner copies the game's enemy templates, sets each copy up before
// it starts (spawned, hunting, its patrol), and keeps them until they die; the registry lists them
// from their first frame on; a run-time enemy runs to its first point and walks from there on.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "game/combat/NPCSpawner.h"
#include "game/combat/WaypointGroup.h"
#include "game/scenes/EnemyBuilder.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

class Spawner : public EnemyLot {
 protected:
  void SetUp() override {
    Bake();
    PlaceRobot({0.f, 0.f, -55.f});
    RegisterEnemyTemplates();
    spawner = GameObject::Create("Spawner")->AddComponent<NPCSpawner>();
  }
  NPCSpawner* spawner = nullptr;
};

TEST_F(Spawner, ARunTimeEnemyRunsToItsFirstPointAndWalksOnFromThere) {
  WaypointGroup* points = Points({{-20.f, 0.f, 20.f}, {20.f, 0.f, 20.f}});
  spawner->npcTemplate = EnemyTemplate("criminal");
  spawner->waypointGroup = points;
  spawner->firstWaypoint = 1;
  AI* ai = spawner->Spawn({0.f, 0.f, 0.f}, math::Euler(0.f, 0.f, 0.f));
  ASSERT_NE(ai, nullptr);
  EXPECT_TRUE(ai->spawned);
  EXPECT_FALSE(ai->huntPlayer);
  EXPECT_FALSE(ai->standWatch);
  EXPECT_EQ(ai->curWayPoint.get(), points->At(0));
  EXPECT_EQ(spawner->SpawnedNpcs().size(), 1u);
  Frames(1);
  EXPECT_EQ(registry->Npcs().size(), 1u);

  Seconds(1.f);
  EXPECT_FLOAT_EQ(ai->agent->speed, ai->runSpeed);
  ASSERT_TRUE(RunUntil(15.f, [&] { return ai->curWayPoint.get() == points->At(1); }));
  Seconds(0.7f);
  EXPECT_TRUE(ai->walkOnPatrol);
  EXPECT_FLOAT_EQ(ai->agent->speed, ai->walkSpeed);

  ai->damageComponent->ApplyDamage(500.f, {}, {}, robot, true, false);
  EXPECT_TRUE(spawner->SpawnedNpcs().empty());
  EXPECT_TRUE(registry->Npcs().empty());
  EXPECT_EQ(kills, 1);
}

TEST_F(Spawner, AHuntingSpawnerMakesHuntersOfItsCopies) {
  spawner->npcTemplate = EnemyTemplate("robot");
  spawner->huntPlayer = true;
  AI* first = spawner->Spawn({-10.f, 0.f, 10.f}, {1.f, 0.f, 0.f, 0.f});
  AI* second = spawner->Spawn({10.f, 0.f, 10.f}, {1.f, 0.f, 0.f, 0.f});
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->gameObject(), second->gameObject());
  for (AI* ai : {first, second}) {
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_TRUE(ai->useMecanim);
    EXPECT_EQ(ai->gameObject()->transform().parent(), &spawner->transform());
  }
  const float start = Flat(first->transform().position(), robot->transform().position());
  Seconds(4.f);
  EXPECT_LT(Flat(first->transform().position(), robot->transform().position()), start - 8.f);
  EXPECT_EQ(spawner->SpawnedNpcs().size(), 2u);
}

}  // namespace
}  // namespace mc::test
