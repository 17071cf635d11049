// An enemy's gun: every shot that strikes the robot reports between its damage and twice that;
// a shot into anything else reports nothing; an attack is a burst; a shot pushes what it strikes;
// no shot leaves for a robot out of range or switched off.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/Tags.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

class Gun : public EnemyLot {
 protected:
  void SetUp() override {
    Bake();
    PlaceRobot({0.f, 0.f, 8.f});
    // An enemy whose own loops are off: the test pulls the trigger.
    ai = Enemy({0.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
    ai->StopAllRoutines();
    gun = ai->attackComponent.get();
    gun->spread = 0.f;
    Frames(1);
  }
  AI* ai = nullptr;
  EnemyAttack* gun = nullptr;
};

TEST_F(Gun, EveryHitOnTheRobotTakesFromDamageToTwiceThat) {
  for (float damage : {4.f, 1.5f}) {
    SCOPED_TRACE(damage);
    robotHits.clear();
    gun->damage = damage;
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(gun->FireShot());
    ASSERT_EQ(robotHits.size(), 60u);
    for (float d : robotHits) {
      EXPECT_GE(d, damage);
      EXPECT_LE(d, 2.f * damage);
    }
    auto [lo, hi] = std::minmax_element(robotHits.begin(), robotHits.end());
    EXPECT_GT(*hi - *lo, damage * 0.5f);  // drawn afresh for every shot
  }
}

TEST_F(Gun, AShotIntoAnythingButTheRobotReportsNothing) {
  struct Case {
    const char* what;
    std::function<GameObject*()> put;  // what the shot strikes instead
  };
  const Case cases[] = {
      {"a wall",
       [&] {
         return Box("Wall", {0.f, 1.f, 4.f}, {4.f, 3.f, 0.3f});
       }},
      {"another 'Player' without the hero's extension",
       [&] {
         GameObject* decoy = Box("Decoy", {0.f, 1.f, 4.f}, {1.f, 3.f, 1.f});
         decoy->tag = Tags::Player;
         return decoy;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    robotHits.clear();
    GameObject* in = c.put();
    Frames(1);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(gun->FireShot());
    EXPECT_TRUE(robotHits.empty());
    EXPECT_GT(gun->impact->particleCount(), 0);
    Destroy(in);
    Frames(1);
  }
  // With nothing in the way the next shot strikes the robot again.
  EXPECT_TRUE(gun->FireShot());
}

TEST_F(Gun, AnAttackIsABurstWithAFlashAndATracer) {
  gun->burstShots = 3;
  gun->Fire();
  EXPECT_EQ(gun->shotsFired, 1);
  EXPECT_TRUE(gun->muzzleFlash->activeSelf());
  EXPECT_TRUE(gun->tracer->activeSelf());
  // The tracer runs from the muzzle to where the shot struck the robot.
  EXPECT_NEAR(gun->tracer->transform().localScale().z,
              math::Distance(gun->muzzle->transform().position(),
                             robot->transform().position() + Vector3{0.f, gun->aimHeight, 0.f}),
              0.6f);
  Seconds(0.5f);
  EXPECT_EQ(gun->shotsFired, 3);
  EXPECT_EQ(robotHits.size(), 3u);
  EXPECT_FALSE(gun->muzzleFlash->activeSelf());
  EXPECT_FALSE(gun->tracer->activeSelf());
  // The next attack counts its own burst.
  gun->Fire();
  EXPECT_EQ(gun->shotsFired, 1);
}

TEST_F(Gun, AShotPushesAStruckBodyByItsForce) {
  for (float force : {0.f, 20.f}) {
    SCOPED_TRACE(force);
    gun->force = force;
    GameObject* crate = Box("Crate", {0.f, 1.f, 4.f}, {1.f, 1.f, 1.f});
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1.f);
    Frames(1);
    gun->FireShot();
    Frames(3);
    if (force > 0.f)
      // The force spread over a hundred physics steps: 0.2 m/s for this crate.
      EXPECT_NEAR(body->velocity().z, force / 100.f, 0.05f);
    else
      EXPECT_NEAR(glm::length(body->velocity()), 0.f, 1e-4f);
    Destroy(crate);
    Frames(1);
  }
}

TEST_F(Gun, NoShotLeavesForARobotOutOfRangeOrSwitchedOff) {
  PlaceRobot({0.f, 0.f, gun->range + 5.f});
  EXPECT_FALSE(gun->FireShot());
  EXPECT_EQ(gun->totalShots(), 0);
  PlaceRobot({0.f, 0.f, 8.f});
  robot->SetActive(false);
  EXPECT_FALSE(gun->FireShot());
  EXPECT_EQ(gun->totalShots(), 0);
  robot->SetActive(true);
  Frames(1);
  EXPECT_TRUE(gun->FireShot());
}

}  // namespace
}  // namespace mc::test
