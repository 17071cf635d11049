// The attack: an enemy fires only with the robot within its shooting range and straight ahead,
// turning to it first; it stands still while a shot runs; a hunter chases the robot across the
// city but fires only once it has it in sight.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

class Attack : public EnemyLot {
 protected:
  void SetUp() override { Bake(); }

  struct Shot {
    float distance;
    float angle;  // between the enemy's facing and the robot, degrees
  };
  // Where the robot stood, seen from the enemy, each time the enemy decided to shoot (its shot
  // sequence began) in `seconds` of play.
  std::vector<Shot> Shots(AI* ai, float seconds) {
    std::vector<Shot> shots;
    bool wasShooting = !ai->attackFinished;
    for (int i = 0; i < static_cast<int>(seconds / w.dt()); ++i) {
      Frames(1);
      const bool shooting = !ai->attackFinished;
      if (shooting && !wasShooting) {
        const Vector3 to = robot->transform().position() - ai->transform().position();
        shots.push_back({math::Distance(ai->transform().position(), robot->transform().position()),
                         math::Angle(ai->transform().forward(), Vector3{to.x, 0.f, to.z})});
      }
      wasShooting = shooting;
    }
    return shots;
  }
};

TEST_F(Attack, FiresOnlyWithTheRobotInRangeAndStraightAhead) {
  struct Case {
    const char* what;
    Vector3 robotAt;  // the enemy stands at the origin facing north
  };
  // Off the world axes: a turn straight along one ends at once.
  const Case cases[] = {{"beside it, in range", {10.f, 0.f, 1.f}},
                        {"ahead, beyond shooting range", {1.f, 0.f, 26.f}},
                        {"behind it, after a shot in the back", {1.f, 0.f, -10.f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceRobot(c.robotAt);
    AI* ai = Enemy({0.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
    if (c.robotAt.z < -1.f) ai->damageComponent->ApplyDamage(1.f, {}, {}, robot, true, false);
    std::vector<Shot> shots = Shots(ai, 8.f);
    ASSERT_FALSE(shots.empty());
    for (const Shot& s : shots) {
      EXPECT_LT(s.distance, ai->shootRange);
      EXPECT_LT(s.angle, AI::shootAngle);
    }
    EXPECT_GT(ai->attackComponent->totalShots(), 0);
    Destroy(ai->gameObject());
    Frames(1);
  }
}

TEST_F(Attack, TheRobotOutOfSightDrawsNoFire) {
  PlaceRobot({0.f, 0.f, 40.f});  // beyond the enemy's sight range
  AI* ai = Enemy({0.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
  EXPECT_TRUE(Shots(ai, 6.f).empty());
  EXPECT_EQ(ai->attackComponent->totalShots(), 0);
  EXPECT_LT(Flat(ai->transform().position(), {0.f, 0.f, 0.f}), 0.5f);
}

TEST_F(Attack, TravelOrdersAreDroppedWhileAShotRuns) {
  PlaceRobot({0.f, 0.f, 8.f});
  AI* ai = Enemy({0.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
  ASSERT_TRUE(RunUntil(5.f, [&] { return !ai->attackFinished; }));
  const Vector3 before = ai->agent->destination();
  ai->TravelToPoint({-30.f, 0.f, -30.f});
  EXPECT_EQ(ai->agent->destination(), before);
  ASSERT_TRUE(RunUntil(5.f, [&] { return ai->attackFinished; }));
  ai->TravelToPoint({-30.f, 0.f, -30.f});
  EXPECT_LT(Flat(ai->agent->destination(), {-30.f, 0.f, -30.f}), 0.5f);
}

TEST_F(Attack, ATurnStraightAlongAWorldAxisEndsAtOnce) {
  AI* ai = Enemy({3.f, 0.f, 3.f}, 45.f, [](AI& a) { a.standWatch = true; });
  ai->StopAllRoutines();
  Frames(1);
  const float yaw = ai->transform().eulerAngles().y;
  for (Vector3 aim : {Vector3{3.f, 0.f, 20.f}, Vector3{-20.f, 0.f, 3.f}}) {
    ai->StartRoutine(ai->RotateTowards(aim, 20.f, 2.f, false));
    EXPECT_FALSE(ai->turning);
    Frames(10);
    EXPECT_NEAR(ai->transform().eulerAngles().y, yaw, 1e-3f);
  }
  // Off the axes it turns to face the point.
  ai->StartRoutine(ai->RotateTowards({-10.f, 0.f, -10.f}, 20.f, 2.f, false));
  EXPECT_TRUE(ai->turning);
  Seconds(1.f);
  EXPECT_NEAR(ai->transform().eulerAngles().y, 225.f, 1.f);
}

class Hunter : public EnemyLot {
 protected:
  // A long street, 340 m from end to end.
  Hunter() : EnemyLot({30.f, 340.f}) {}
  void SetUp() override {
    Bake();
    PlaceRobot({0.f, 0.f, 150.f});
  }
};

TEST_F(Hunter, ChasesTheRobotFromAcrossTheCityAndFiresOnlyWithinSight) {
  AI* hunter = Enemy({0.f, 0.f, -150.f}, 0.f, [](AI& a) {
    a.huntPlayer = true;
    a.runSpeed = 10.f;  // a quick chase keeps the test short
  });
  AI* watcher = Enemy({5.f, 0.f, -150.f}, 0.f, [](AI& a) { a.standWatch = true; });
  EXPECT_FLOAT_EQ(hunter->attackRange, 2048.f);
  // Its sight is what it had when switched on, not the hunter's range.
  EXPECT_FLOAT_EQ(hunter->attackRangeAmt, 30.f);
  EXPECT_EQ(hunter->factionNum, 2);
  float last = Flat(hunter->transform().position(), robot->transform().position());
  for (int leg = 0; leg < 10; ++leg) {
    // A third of the way the robot moves behind the hunter: it turns after it, not after where
    // it was.
    if (leg == 3) {
      PlaceRobot({0.f, 0.f, -140.f});
      last = Flat(hunter->transform().position(), robot->transform().position());
    }
    Seconds(5.f);
    const float now = Flat(hunter->transform().position(), robot->transform().position());
    if (now > hunter->attackRangeAmt + 5.f) {
      EXPECT_LT(now, last - 10.f) << "leg " << leg;
      EXPECT_EQ(hunter->attackComponent->totalShots(), 0) << "leg " << leg;
    }
    last = now;
  }
  // At the end of the chase it shoots.
  EXPECT_LT(last, hunter->shootRange);
  EXPECT_GT(hunter->attackComponent->totalShots(), 0);
  // The enemy on watch beside its start never moved.
  EXPECT_LT(Flat(watcher->transform().position(), {5.f, 0.f, -150.f}), 0.5f);
}

}  // namespace
}  // namespace mc::test
