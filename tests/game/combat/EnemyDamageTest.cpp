// An enemy's hit points and death: it dies once, on a hit of exactly what it has left or more;
// the death reports the kill, retags it, takes its marker off the map, leaves its body behind and
// takes it out of the registry; below 65 % it turns on the robot (a friendly one turns hostile).
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Minimap.h"
#include "game/combat/DeadBody.h"
#include "game/state/Tags.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

// Hits go straight to the enemy's damage component, with no gun involved, so its hit points change
// by the amounts a test names. The robot waits forty units behind the guard, which faces north at
// the origin.
class Damage : public EnemyLot {
 protected:
  void SetUp() override {
    Bake();
    PlaceRobot({0.f, 0.f, -40.f});
  }
  // Sets standWatch before running the caller's setUp, so a test can still override it. Both run
  // before the enemy is switched on.
  AI* Guard(const std::function<void(AI&)>& setUp = {}) {
    return Enemy({0.f, 0.f, 0.f}, 0.f, [&](AI& a) {
      a.standWatch = true;
      if (setUp) setUp(a);
    });
  }
  // The robot is named as the attacker and the fifth argument is true; hits from another enemy
  // pass false there.
  void Hit(AI* ai, float damage) {
    ai->damageComponent->ApplyDamage(damage, {}, {}, robot, true, false);
  }
  // Finds the body by its component among the untagged objects, within half a unit of the given
  // spot. Returns null when there is none.
  static GameObject* DeadBodyNear(const Vector3& at) {
    for (GameObject* root : GameObject::FindGameObjectsWithTag(Tags::Untagged))
      if (root->GetComponent<DeadBody>() && math::Distance(root->transform().position(), at) < 0.5f)
        return root;
    return nullptr;
  }
};

TEST_F(Damage, AHitOfWhatIsLeftKillsAndLessDoesNot) {
  struct Case {
    float first, second;
    bool dead;
  };
  // From 100 points, 60 then 40 leaves exactly 0 and kills; 60 then 39.5 leaves 0.5 and does not;
  // 150 kills alone, so its second hit is never dealt.
  for (const Case& c : {Case{60.f, 40.f, true}, Case{60.f, 39.5f, false}, Case{150.f, 0.f, true}}) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    // The fixture's counter runs on through the whole test, so each case starts it again from
    // zero.
    kills = 0;
    AI* ai = Guard();
    Frames(1);
    EnemyDamage* health = ai->damageComponent.get();
    ASSERT_FLOAT_EQ(health->hitPoints, 100.f);
    Hit(ai, c.first);
    if (!health->dead()) Hit(ai, c.second);
    EXPECT_EQ(health->dead(), c.dead);
    EXPECT_EQ(kills, c.dead ? 1 : 0);
    EXPECT_EQ(ai->CompareTag(Tags::Enemy), !c.dead);
    // The points stop at 0: the hit of 150 must not leave -50.
    EXPECT_EQ(health->hitPoints, c.dead ? 0.f : 100.f - c.first - c.second);
    Destroy(ai->gameObject());
    Frames(1);
  }
}

TEST_F(Damage, TwoDeadlyHitsInOneFrameKillOnce) {
  AI* ai = Guard();
  Frames(2);
  ASSERT_EQ(registry->Npcs().size(), 1u);
  const Vector3 at = ai->transform().position();
  Hit(ai, 120.f);
  // No frame runs between the two hits, so the second meets an enemy that is already dead but not
  // yet destroyed. It must add neither a kill nor a hit.
  Hit(ai, 120.f);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(ai->damageComponent->hitCount, 1);
  EXPECT_TRUE(ai->CompareTag(Tags::Untagged));
  EXPECT_FALSE(ai->gameObject()->activeSelf());
  EXPECT_FALSE(ai->gameObject()->GetComponent<MinimapMarker>()->enabled());
  EXPECT_TRUE(registry->Npcs().empty());
  // The body lies where the enemy stood, its dust on; the enemy itself is gone.
  GameObject* body = DeadBodyNear(at);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->children().front()->activeSelf());
  // The reference empties when the object is destroyed in the next frame. From then on the plain
  // pointer `ai` must not be used.
  Ref<GameObject> enemy = ai->gameObject();
  Frames(1);
  EXPECT_FALSE(enemy);
  // It falls, lies a while, sinks and is removed.
  Ref<GameObject> kept = body;
  Seconds(2.f);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->GetComponent<DeadBody>()->fallen());
  Seconds(6.f);
  EXPECT_FALSE(kept);
}

TEST_F(Damage, BelowTwoThirdsAnEnemyTurnsOnTheRobot) {
  struct Case {
    const char* what;
    int faction;
    bool hunter;
    // A zero stands for no hit. The first 40 leaves 60 points and turns nobody yet; the extra 1
    // lands on an enemy already below 65, and that is the hit that turns it.
    float hits[2];
    bool turned;
  };
  const Case cases[] = {
      {"a friend hit once", 1, false, {40.f, 0.f}, false},
      {"a friend hit below 65 %", 1, false, {40.f, 1.f}, true},
      {"a hostile hit below 65 %", 2, false, {40.f, 1.f}, true},
      {"a hunter", 1, true, {40.f, 1.f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AI* ai = Guard([&](AI& a) {
      a.factionNum = c.faction;
      a.huntPlayer = c.hunter;
    });
    // With the target cleared first, finding the robot as the target afterwards shows that the hit
    // put it there.
    ai->SetCurrentTarget(nullptr);
    for (float h : c.hits)
      if (h > 0.f) Hit(ai, h);
    EXPECT_EQ(ai->playerAttacked, c.turned);
    EXPECT_EQ(ai->damaged, c.turned);
    if (c.turned) {
      EXPECT_EQ(ai->CurrentTarget(), robot);
      EXPECT_FLOAT_EQ(ai->targetEyeHeight, 0.5f);
    }
    // Holds in every case, turned or not: a hit stamps the time. Exact equality works because no
    // frame has run since the last hit.
    EXPECT_EQ(ai->attackedTime, Time::time);
    Destroy(ai->gameObject());
    Frames(1);
  }
}

TEST_F(Damage, AFriendlyEnemyNeverFiresUntilTheRobotHurtsIt) {
  PlaceRobot({0.f, 0.f, 10.f});
  AI* ai = Guard([](AI& a) { a.factionNum = 1; });
  Seconds(5.f);
  EXPECT_EQ(ai->attackComponent->totalShots(), 0);
  Hit(ai, 40.f);
  Seconds(5.f);
  EXPECT_EQ(ai->attackComponent->totalShots(), 0);  // 60 % left: still a friend
  Hit(ai, 1.f);
  // Stops at the first shot, and fails only if none is fired within five seconds.
  EXPECT_TRUE(RunUntil(5.f, [&] { return ai->attackComponent->totalShots() > 0; }));
}

TEST_F(Damage, AnEnemyHurtByAnotherOfItsSideDoesNotTurn) {
  AI* ai = Guard();
  AI* other = Enemy({5.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
  AI* rival = Enemy({-5.f, 0.f, 0.f}, 0.f, [](AI& a) {
    a.standWatch = true;
    a.factionNum = 3;
  });
  auto hurtBy = [&](AI* attacker) {
    ai->damageComponent->ApplyDamage(20.f, {}, {}, attacker->gameObject(), false, false);
  };
  // Two hits of 20 from its own side take it from 100 to 60, so the rival's hit lands on an enemy
  // below 65 and turns it on the rival, leaving playerAttacked unset.
  hurtBy(other);
  hurtBy(other);
  EXPECT_FALSE(ai->damaged);
  hurtBy(rival);
  EXPECT_TRUE(ai->damaged);
  EXPECT_FALSE(ai->playerAttacked);
  EXPECT_EQ(ai->CurrentTarget(), rival->gameObject());
  EXPECT_EQ(ai->TargetAIComponent.get(), rival);
}

TEST_F(Damage, AnEnemyOfSeveralBodiesFallsAsARagdollAndIsCountedOnce) {
  AI* ai = Guard();
  // Two loose limbs under it: the enemy falls apart instead of leaving a body.
  for (float x : {-0.3f, 0.3f}) {
    GameObject* limb = Box("Limb", {x, 1.f, 0.f}, {0.2f, 0.8f, 0.2f});
    limb->transform().SetParent(&ai->transform(), true);
    // The limbs start kinematic, so the last check can tell that death released them to physics.
    limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
  }
  // The limbs were attached after the enemy was switched on. Switching it off and on again comes
  // before the check that its list of bodies holds them.
  ai->gameObject()->SetActive(false);
  ai->gameObject()->SetActive(true);
  ASSERT_GE(ai->damageComponent->bodies.size(), 2u);
  Hit(ai, 200.f);
  Hit(ai, 200.f);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(ai->CompareTag(Tags::Untagged));
  EXPECT_FALSE(ai->enabled());
  EXPECT_TRUE(registry->Npcs().empty());
  for (const Ref<Rigidbody>& b : ai->damageComponent->bodies) EXPECT_FALSE(b->isKinematic());
}

}  // namespace
}  // namespace mc::test
