// What the robot's minigun shows of its shots, on real physics: sparks where the firing line meets
// an enemy or scenery, a scorch mark on scenery only (right where the line met it, facing out of
// it) and none where the line meets nothing or the button is up; the scene keeps a bounded number
// of marks, the newest; the tracers leave from the barrel's end and go no farther than what the
// line meets.
#include <gtest/gtest.h>

#include "engine/render/DecalSet.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/combat/WeaponFixture.h"

namespace mc::test {
namespace {

class ShotEffects : public WeaponLot {
 protected:
  void SetUp() override { PlaceRobot({0.f, 0.f, 0.f}); }
  DecalSet& Marks() { return *gun->scorchMarks; }
  // The barrel's end: where the muzzle flash sits.
  Vector3 Muzzle() const {
    return gun->miniGun_FrontSideRotator->children().front()->transform().position();
  }
};

TEST_F(ShotEffects, WhatTheLineMeetsDecidesSparksAndScorch) {
  ArmRobot(false);
  struct Case {
    const char* what;
    bool enemy;
    bool wall;  // scenery that shows impacts, 8 m ahead
    bool firing;
    bool sparks, scorch;
  } cases[] = {
      {"scenery", false, true, true, true, true},
      {"an enemy", true, false, true, true, false},
      {"nothing", false, false, true, false, false},
      {"scenery with the button up", false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AI* enemy =
        c.enemy ? Enemy({0.f, 0.f, 8.f}, 180.f, [](AI& a) { a.standWatch = true; }) : nullptr;
    GameObject* wall = c.wall ? Wall({0.f, 1.5f, 8.f}, {8.f, 3.f, 0.5f}, "Envirenment") : nullptr;
    Frames(2);
    Marks().Clear();
    gun->fireButton_State(c.firing);
    Frames(6);
    EXPECT_EQ(CountRoots("MinigunImpact") > 0, c.sparks);
    ASSERT_EQ(Marks().decals().empty(), !c.scorch);
    if (c.scorch) {
      const Decal& mark = Marks().decals().back();
      EXPECT_LT(glm::length(mark.position - gun->hit.point), 1e-3f);
      EXPECT_NEAR(mark.position.z, 7.75f, 0.01f) << "on the wall's near face";
      EXPECT_NEAR(mark.normal.z, -1.f, 1e-3f) << "facing out of it, towards the gun";
    }
    gun->fireButton_State(false);
    if (enemy) Destroy(enemy->gameObject());
    if (wall) Destroy(wall);
    Seconds(1.1f);
  }
}

TEST_F(ShotEffects, BothGunsMarkOneSetThatStaysWhenTheRobotIsPutAway) {
  ArmRobot(true);
  ASSERT_NE(gun->scorchMarks.get(), nullptr);
  EXPECT_EQ(gun->scorchMarks.get(), gun2->scorchMarks.get());
  EXPECT_FALSE(gun->scorchMarks->transform().IsChildOf(&robot->transform()));
  Wall({0.f, 1.5f, 8.f}, {8.f, 3.f, 0.5f}, "Envirenment");
  Frames(2);
  gun->fireButton_State(true);
  gun2->fireButton_State(true);
  Frames(6);
  gun->fireButton_State(false);
  gun2->fireButton_State(false);
  // Both lines meet the wall where the robot aims: one mark there, renewed by both guns.
  ASSERT_EQ(Marks().decals().size(), 1u);
  EXPECT_LT(glm::length(Marks().decals().back().position - gun2->hit.point), 1e-3f);
  robot->SetActive(false);
  Frames(1);
  EXPECT_EQ(Marks().decals().size(), 1u);
}

TEST_F(ShotEffects, FireSweptAlongAWallKeepsOnlyTheNewestMarks) {
  ArmRobot(false);
  Wall({0.f, 1.5f, 8.f}, {30.f, 3.f, 0.5f}, "Envirenment");
  Frames(2);
  Marks().capacity = 5;
  gun->fireButton_State(true);
  // Half a turn of 60 degrees over two seconds: the line's end runs metres along the wall.
  for (int i = 0; i < 120; ++i) {
    robot->transform().SetEulerAngles({0.f, -30.f + 0.5f * static_cast<float>(i), 0.f});
    Frames(1);
  }
  ASSERT_EQ(Marks().decals().size(), 5u);
  EXPECT_LT(glm::length(Marks().decals().back().position - gun->hit.point), 1e-3f);
  for (const Decal& d : Marks().decals()) EXPECT_LT(d.age, 1.f) << "the oldest went first";
}

TEST_F(ShotEffects, TracersLeaveTheBarrelAndStopAtWhatTheLineMeets) {
  ArmRobot(false);
  struct Case {
    const char* what;
    bool wall;
  } cases[] = {{"a wall 8 m ahead", true}, {"nothing on the line", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* wall = c.wall ? Wall({0.f, 1.5f, 8.f}, {8.f, 3.f, 0.5f}, "Envirenment") : nullptr;
    Frames(2);
    ParticleSystem& tracers = *gun->pst;
    EXPECT_LT(glm::length(tracers.transform().position() - Muzzle()), 0.1f);
    gun->fireButton_State(true);
    float farthest = 0.f;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      for (const Particle& p : tracers.particles()) farthest = std::max(farthest, p.position.z);
    }
    if (c.wall) {
      // Within a few centimetres of the wall's face (the streaks spread a little about the line).
      EXPECT_LE(farthest, 7.75f + 0.05f);
      EXPECT_GT(farthest, 7.f) << "they reach it";
    } else {
      EXPECT_GT(farthest, 20.f);
    }
    gun->fireButton_State(false);
    if (wall) Destroy(wall);
    Seconds(1.1f);
  }
}

}  // namespace
}  // namespace mc::test
