// What an enemy sees and hears of the robot: a wall hides it only on a sight layer, the enemy is
// blind behind its back and beyond its sight range until a hit opens its eyes, a friendly enemy
// sees nothing until attacked, and the robot's gunfire carries as far as the enemy listens.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/state/PhysicsLayers.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

class Sight : public EnemyLot {
 protected:
  void SetUp() override { Bake(); }

  // A hostile enemy at the origin facing north (+Z), told where the robot is (as the registry
  // does when the robot comes within range). A `still` one runs no loops of its own: the test
  // asks it what it sees.
  AI* Watcher(bool still, const std::function<void(AI&)>& setUp = {}) {
    AI* ai = Enemy({0.f, 0.f, 0.f}, 0.f, [&](AI& a) {
      a.standWatch = true;
      if (setUp) setUp(a);
    });
    if (still) ai->StopAllRoutines();
    ai->targetEyeHeight = 0.5f;
    return ai;
  }
  bool Sees(AI* ai) {
    Physics::SyncTransforms();
    ai->CanSeeTarget();
    return ai->targetVisible;
  }
};

TEST_F(Sight, AWallHidesTheRobotOnlyOnALayerThatBlocksSight) {
  struct Case {
    int layer;
    bool blocks;
  };
  const Case cases[] = {{Layers::Default, true},      {Layers::EnemyA, true},
                        {Layers::EnemyB, true},       {Layers::Enemy, true},
                        {Layers::SightBlocker, true}, {Layers::FlyingRobot, false},
                        {Layers::Ragdoll, false},     {1, false}};
  PlaceRobot({0.f, 0.f, 20.f});
  AI* ai = Watcher(true);
  for (const Case& c : cases) {
    SCOPED_TRACE("wall on layer " + std::to_string(c.layer));
    GameObject* wall = Box("Wall", {0.f, 2.f, 10.f}, {8.f, 4.f, 0.5f}, c.layer);
    EXPECT_EQ(Sees(ai), !c.blocks);
    EXPECT_EQ(ai->sightBlocked, c.blocks);
    Destroy(wall);
    Frames(1);
  }
  // Nothing in the way at all, not even the ground: a clear view.
  EXPECT_TRUE(Sees(ai));
  EXPECT_TRUE(ai->attackHit.collider);
  EXPECT_EQ(ai->attackHit.gameObject(), robot);
}

TEST_F(Sight, BehindItsBackAndBeyondItsRangeItIsBlindUntilAHitOpensItsEyes) {
  struct Case {
    const char* what;
    Vector3 robotAt;
  };
  for (const Case& c : {Case{"behind", {0.f, 0.f, -12.f}}, Case{"beyond", {0.f, 0.f, 45.f}}}) {
    SCOPED_TRACE(c.what);
    PlaceRobot(c.robotAt);
    AI* ai = Watcher(true);
    Frames(1);
    EXPECT_FALSE(Sees(ai));
    // A shot from the robot: for 6 s it sees six times as far and all round.
    ai->damageComponent->ApplyDamage(1.f, {}, {}, robot, true, false);
    ai->attackRangeAmt = ai->attackRange * 6.f;  // as the next watch cycle sets it
    EXPECT_TRUE(Sees(ai));
    Destroy(ai->gameObject());
    Frames(1);
  }
  // Within range and in front, seen at once.
  PlaceRobot({5.f, 0.f, 20.f});
  EXPECT_TRUE(Sees(Watcher(true)));
}

TEST_F(Sight, AHitWidensTheSightRangeForSixSeconds) {
  // Hidden behind a sight wall, so that the enemy keeps watching (and measuring) all along.
  Box("Wall", {0.f, 2.f, 8.f}, {10.f, 4.f, 0.5f}, Layers::SightBlocker);
  PlaceRobot({0.f, 0.f, 120.f});
  AI* ai = Watcher(false);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(ai->attackRangeAmt, ai->attackRange);
  ai->damageComponent->ApplyDamage(1.f, {}, {}, robot, true, false);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(ai->attackRangeAmt, ai->attackRange * 6.f);
  Seconds(5.f);
  EXPECT_FLOAT_EQ(ai->attackRangeAmt, ai->attackRange * 6.f);
  Seconds(1.f);
  EXPECT_FLOAT_EQ(ai->attackRangeAmt, ai->attackRange);
}

TEST_F(Sight, AFriendlyEnemySeesTheRobotOnlyOnceTheRobotHasAttackedIt) {
  PlaceRobot({0.f, 0.f, 12.f});
  AI* ai = Watcher(true, [](AI& a) { a.factionNum = 1; });
  Frames(1);
  EXPECT_FALSE(Sees(ai));
  ai->playerAttacked = true;
  EXPECT_TRUE(Sees(ai));
}

TEST_F(Sight, TheRobotsGunfireIsHeardWithinListeningRangeAndNotBeyond) {
  struct Case {
    const char* what;
    float distance;  // in front of the enemy, behind a wall that hides the robot
    bool firing;
    int faction;
    bool heard;
  };
  const Case cases[] = {
      {"firing within range", 24.f, true, 2, true},
      {"firing just beyond range", 31.f, true, 2, false},
      {"silent within range", 24.f, false, 2, false},
      {"firing at a friendly enemy", 24.f, true, 1, false},
  };
  Box("Wall", {0.f, 2.f, 8.f}, {10.f, 4.f, 0.5f}, Layers::SightBlocker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceRobot({0.f, 0.f, c.distance});
    if (c.firing) registry->ReportPlayerGunfire();
    AI* ai = Watcher(false, [&](AI& a) { a.factionNum = c.faction; });
    Seconds(0.4f);
    EXPECT_EQ(ai->heardPlayer, c.heard);
    EXPECT_FALSE(ai->targetVisible);
    Destroy(ai->gameObject());
    Seconds(1.f);  // the echo of the last shot dies away
  }
}

TEST_F(Sight, AnEnemyThatHearsTheRobotComesLookingForIt) {
  Box("Wall", {0.f, 2.f, 8.f}, {10.f, 4.f, 0.5f}, Layers::SightBlocker);
  PlaceRobot({0.f, 0.f, 25.f});
  AI* ai = Watcher(false);
  Seconds(1.f);
  EXPECT_FALSE(ai->heardPlayer);
  const Vector3 post = ai->transform().position();
  registry->ReportPlayerGunfire();
  Seconds(3.f);
  EXPECT_TRUE(ai->heardPlayer);
  // Round the sight wall towards the robot.
  EXPECT_GT(Flat(ai->transform().position(), post), 4.f);
}

}  // namespace
}  // namespace mc::test
