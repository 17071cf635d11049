// The minigun on real physics: its firing line reports an enemy on it once per fixed step of fire
// while the button is held (the same count a second at any frame rate), never through a wall; the
// cross-hair turns red over an enemy and green over anything else; impacts show on the enemy and on
// "Envirenment" scenery only; it throws a case every 0.1 s that flies off and goes 0.5 s later; its
// loop, tracers and flash follow the button.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/WeaponMount.h"
#include "game/services/GunfireNoise.h"
#include "game/state/GameConstants.h"
#include "game/state/Tags.h"
#include "tests/game/combat/WeaponFixture.h"

namespace mc::test {
namespace {

class Minigun : public WeaponLot {
 protected:
  void SetUp() override { PlaceRobot({0.f, 0.f, 0.f}); }
  AI* Watcher(Vector3 at) {
    return Enemy(at, 180.f, [](AI& a) { a.standWatch = true; });
  }
  // Reports of `frames` frames of fire at 60 a second: one at the press, then one per 0.02 s.
  static std::size_t StepsIn(int frames) {
    return 1 + static_cast<std::size_t>(frames / 1.2 + 1e-6);
  }
  static bool Flash(const MiniGun_FireScript_Handler* g) {
    GameObject* barrels = g->miniGun_FrontSideRotator.get();
    return barrels->children().front()->GetComponent<MeshRenderer>()->enabled();
  }
};

TEST_F(Minigun, WhatTheLineMeetsDecidesReportsCrossHairAndImpacts) {
  ArmRobot(false);
  struct Case {
    const char* what;
    bool enemy;
    const char* wallTag;  // a wall between the gun and the enemy, or none
    bool reports, redCrossHair, impacts;
  };
  const Case cases[] = {
      {"an enemy in the open", true, nullptr, true, true, true},
      {"the enemy behind scenery that shows impacts", true, "Envirenment", false, false, true},
      {"the enemy behind other scenery", true, "Untagged", false, false, false},
      {"scenery alone", false, "Envirenment", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AI* enemy = c.enemy ? Watcher({0.f, 0.f, 15.f}) : nullptr;
    GameObject* wall = c.wallTag ? Wall({0.f, 1.5f, 8.f}, {8.f, 3.f, 0.5f}, c.wallTag) : nullptr;
    Frames(2);
    red->SetActive(!c.redCrossHair);  // the opposite of what the line must show
    green->SetActive(c.redCrossHair);
    reported.clear();
    gun->fireButton_State(true);
    Frames(12);
    EXPECT_EQ(reported.size(), c.reports ? StepsIn(12) : 0u);
    if (c.reports) {
      EXPECT_EQ(reported.back(), enemy->gameObject());
    }
    EXPECT_EQ(red->activeSelf(), c.redCrossHair);
    EXPECT_EQ(green->activeSelf(), !c.redCrossHair);
    EXPECT_EQ(CountRoots("MinigunImpact") > 0, c.impacts);
    // Released with the line where it was: the reports and impacts stop in that very frame and
    // the cross-hair keeps its colour.
    gun->fireButton_State(false);
    const int impacts = CountRoots("MinigunImpact");
    Frames(1);
    EXPECT_EQ(reported.size(), c.reports ? StepsIn(12) : 0u);
    EXPECT_EQ(CountRoots("MinigunImpact"), impacts);
    EXPECT_EQ(red->activeSelf(), c.redCrossHair);
    if (enemy) Destroy(enemy->gameObject());
    if (wall) Destroy(wall);
    Seconds(1.1f);  // the impacts go after 1 s
    EXPECT_EQ(CountRoots("MinigunImpact"), 0);
  }
}

TEST_F(Minigun, ALineMeetingNothingLeavesTheCrossHairAsItWas) {
  ArmRobot(false);
  Frames(2);
  for (bool wasRed : {true, false}) {
    red->SetActive(wasRed);
    green->SetActive(!wasRed);
    gun->fireButton_State(true);
    Frames(5);
    EXPECT_EQ(red->activeSelf(), wasRed);
    EXPECT_EQ(green->activeSelf(), !wasRed);
    EXPECT_TRUE(reported.empty());
  }
}

TEST_F(Minigun, BothGunsOnOneEnemyReportItOnEachStepOfFire) {
  ArmRobot(true);
  AI* enemy = Watcher({0.f, 0.f, 15.f});
  Frames(2);
  gun->fireButton_State(true);
  gun2->fireButton_State(true);
  Frames(10);
  EXPECT_EQ(reported.size(), 2 * StepsIn(10));
  EXPECT_EQ(gun->reports(), static_cast<int>(StepsIn(10)));
  EXPECT_EQ(gun2->reports(), static_cast<int>(StepsIn(10)));
  for (GameObject* r : reported) EXPECT_EQ(r, enemy->gameObject());
}

TEST_F(Minigun, ASecondOfFireReportsAsOftenAtAnyFrameRate) {
  ArmRobot(false);
  GameObject* enemy = Watcher({0.f, 0.f, 15.f})->gameObject();
  Frames(2);
  // One report at the press and one for each 0.02 s after it, whether the second is 60 frames,
  // 30 or 3 (a phone that cannot keep up); a released button reports nothing.
  for (int fps : {60, 30, 3}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    reported.clear();
    gun->fireButton_State(true);
    for (int i = 0; i < fps; ++i) w.world.Step(1.f / static_cast<float>(fps));
    EXPECT_EQ(reported.size(), 51u);
    if (!reported.empty()) {
      EXPECT_EQ(reported.back(), enemy);
    }
    gun->fireButton_State(false);
    reported.clear();
    for (int i = 0; i < fps; ++i) w.world.Step(1.f / static_cast<float>(fps));
    EXPECT_TRUE(reported.empty());
  }
}

TEST_F(Minigun, OneGunOnAnEnemyKeepsTheSharedCrossHairRedWhateverTheOtherMeets) {
  ArmRobot(true);
  Watcher({6.f, 0.f, 12.f});
  Wall({-8.f, 1.5f, 6.f}, {0.5f, 3.f, 8.f}, "Envirenment");
  // Each gun looks its own way: the first at the enemy, the second at the wall.
  for (MiniGun_FireScript_Handler* g : {gun, gun2}) g->GetComponent<WeaponMount>()->aimAt = nullptr;
  gun->GetComponent<WeaponMount>()->anchor->transform().LookAt({6.f, 1.f, 12.f});
  gun2->GetComponent<WeaponMount>()->anchor->transform().LookAt({-8.f, 1.2f, 6.f});
  Frames(2);
  gun->fireButton_State(true);
  gun2->fireButton_State(true);
  Frames(6);
  EXPECT_EQ(gun->reports(), 6);
  EXPECT_EQ(gun2->reports(), 0);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());
  // Without the enemy under the first gun the wall turns it green.
  gun->GetComponent<WeaponMount>()->anchor->transform().LookAt({-8.f, 1.2f, 6.f});
  Frames(2);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(green->activeSelf());
}

TEST_F(Minigun, FiringIsHeardOnThePavementsAndByTheEnemiesAndASilentGunIsNot) {
  struct Ears {
    std::vector<Vector3> heard;
    void Heard(const Vector3& at) { heard.push_back(at); }
  } ears;
  const GunfireNoise::Gunfire listen(&ears, &Ears::Heard);
  GunfireNoise::OnGunfire += listen;
  ArmRobot(false);
  Frames(2);
  // Enemies hear the guns themselves, not the button: a silent gun says nothing.
  Seconds(2.f);
  EXPECT_TRUE(ears.heard.empty());
  EXPECT_FALSE(registry->playerFiring());
  gun->fireButton_State(true);
  Seconds(1.f);
  EXPECT_TRUE(registry->playerFiring());
  // People hear it a few times a second, from the gun.
  EXPECT_GE(ears.heard.size(), 3u);
  EXPECT_LE(ears.heard.size(), 5u);
  EXPECT_LT(math::Distance(ears.heard.back(), gun->transform().position()), 0.01f);
  gun->fireButton_State(false);
  Frames(1);
  const std::size_t heard = ears.heard.size();
  Seconds(3.f);
  EXPECT_EQ(ears.heard.size(), heard);
  EXPECT_FALSE(registry->playerFiring());
  GunfireNoise::OnGunfire -= listen;
}

TEST_F(Minigun, CasesFlyOutEveryTenthOfASecondAndGoHalfASecondLater) {
  ArmRobot(false);
  Frames(2);
  gun->fireButton_State(true);
  Frames(1);
  EXPECT_EQ(CountRoots("ShellCase"), 0);  // the first comes 0.1 s in
  Seconds(0.12f);
  ASSERT_EQ(CountRoots("ShellCase"), 1);
  GameObject* first = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name == "ShellCase") first = root;
  Ref<GameObject> kept = first;
  const Vector3 thrown = first->transform().position();
  Seconds(0.1f);
  ASSERT_TRUE(kept);
  EXPECT_GT(math::Distance(kept->transform().position(), thrown), 0.1f);  // pushed off
  Seconds(0.8f);
  // One a tenth of a second, each for half a second: five in the air at a time.
  EXPECT_GE(CountRoots("ShellCase"), 4);
  EXPECT_LE(CountRoots("ShellCase"), 6);
  EXPECT_FALSE(kept);
  gun->fireButton_State(false);
  Seconds(0.6f);
  EXPECT_EQ(CountRoots("ShellCase"), 0);
}

TEST_F(Minigun, LoopTracersAndFlashFollowTheButton) {
  ArmRobot(false);
  AudioSource* loop = sound->miniGunFireSound.get();
  Frames(2);
  EXPECT_FALSE(loop->isPlaying());
  gun->fireButton_State(true);
  Frames(6);
  EXPECT_TRUE(gun->firing);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(gun->pst->isEmitting());
  EXPECT_GT(gun->pst->particleCount(), 0);
  gun->fireButton_State(false);
  Frames(1);
  EXPECT_FALSE(gun->firing);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_FALSE(gun->pst->isEmitting());
  EXPECT_FALSE(Flash(gun));
}

TEST_F(Minigun, AGunPutAwayWhileFiringStopsItsLoop) {
  ArmRobot(false);
  Frames(2);
  gun->fireButton_State(true);
  Frames(3);
  ASSERT_TRUE(sound->miniGunFireSound->isPlaying());
  gun->gameObject()->SetActive(false);  // the robot packed into the car
  EXPECT_FALSE(sound->miniGunFireSound->isPlaying());
  gun->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_FALSE(gun->firing);  // the press went with it
}

TEST_F(Minigun, GunsFallSilentOnceTheLevelIsDecided) {
  ArmRobot(false);
  Watcher({0.f, 0.f, 15.f});
  Frames(2);
  gun->fireButton_State(true);
  Frames(3);
  ASSERT_EQ(reported.size(), 3u);
  GameConstants::levelComplete = true;
  Frames(5);
  EXPECT_EQ(reported.size(), 3u);
  EXPECT_FALSE(gun->firing);
  EXPECT_FALSE(sound->miniGunFireSound->isPlaying());
}

}  // namespace
}  // namespace mc::test
