// Rockets on real physics: a press disables the rocket button at once and re-arms it exactly 10 s
// later (also when the launcher was put away meanwhile); the rocket leaves a frame later, homes on
// the object tagged "Target" wherever it moves, takes 200 off an enemy as it enters the enemy's
// blast volume and reports the enemy when its body strikes it; on scenery it blows up without a
// report and goes 5 s later; a scenery blast volume only hides it and removes it a second later.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Trail.h"
#include "game/combat/HomingMissile_Launcher.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/RocketDamage_AreaHandler.h"
#include "game/combat/WaypointGroup.h"
#include "game/hero/ShakeCamera.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"
#include "tests/game/combat/WeaponFixture.h"

namespace mc::test {
namespace {

class Rockets : public WeaponLot {
 protected:
  Rockets() {
    onButton_ = LauncherMechanics_Handler::SetRocketFireButton::FromFunction(
        [this](bool usable) {
          button.push_back({Time::time, usable});
        },
        this);
    onStrike_ = HomingMissile_Launcher::RocketLauncherFired::FromFunction(
        [this](GameObject* enemy, HomingMissile_Launcher*) { struck.push_back(enemy); }, this);
    LauncherMechanics_Handler::SetRocketButton += onButton_;
    HomingMissile_Launcher::RocketFired += onStrike_;
  }
  ~Rockets() override {
    LauncherMechanics_Handler::SetRocketButton -= onButton_;
    HomingMissile_Launcher::RocketFired -= onStrike_;
  }
  void SetUp() override {
    PlaceRobot({0.f, 0.f, -30.f});
    auto* shoulder = GameObject::Create("Shoulder", &robot->transform());
    shoulder->transform().SetLocalPosition({0.3f, 2.5f, -0.1f});  // clear of the body
    GameObject* mount = BuildRocketLauncher(robot, shoulder, Color::White(), Color::White());
    mount->SetActive(true);
    launcher = mount->GetComponent<LauncherMechanics_Handler>();
    target = GameObject::Create("Target");
    target->tag = Tags::Target;
    Frames(2);
  }
  HomingMissile_Launcher* Launch() {
    launcher->rocketLauncher_Clicked();
    Frames(1);
    return launcher->lastRocket() ? launcher->lastRocket()->GetComponent<HomingMissile_Launcher>()
                                  : nullptr;
  }

  struct Press {
    double at;
    bool usable;
  };
  std::vector<Press> button;
  std::vector<GameObject*> struck;
  LauncherMechanics_Handler* launcher = nullptr;
  GameObject* target = nullptr;

 private:
  LauncherMechanics_Handler::SetRocketFireButton onButton_;
  HomingMissile_Launcher::RocketLauncherFired onStrike_;
};

TEST_F(Rockets, APressDisablesTheButtonAtOnceAndItComesBackTenSecondsLater) {
  target->transform().SetPosition({0.f, 2.f, 200.f});
  const double pressed = Time::time;
  launcher->rocketLauncher_Clicked();
  ASSERT_EQ(button.size(), 1u);
  EXPECT_FALSE(button[0].usable);
  EXPECT_EQ(launcher->lastRocket(), nullptr);  // the rocket leaves a frame later
  Frames(1);
  EXPECT_NE(launcher->lastRocket(), nullptr);
  EXPECT_TRUE(launcher->lastRocket()->CompareTag(Tags::Rocket));
  Seconds(9.9f);
  EXPECT_EQ(button.size(), 1u);
  Seconds(0.15f);
  ASSERT_EQ(button.size(), 2u);
  EXPECT_TRUE(button[1].usable);
  EXPECT_NEAR(button[1].at - pressed, 10.0, 1.0 / 60.0 + 1e-6);
}

TEST_F(Rockets, TheReArmOutlivesTheLauncherBeingPutAway) {
  struct Case {
    const char* what;
    float awayAt, backAt;  // seconds after the press
    float usableAt;
  };
  for (const Case& c : {Case{"back before the re-arm", 3.f, 6.f, 10.f},
                        Case{"back after the re-arm was due", 3.f, 12.f, 12.f}}) {
    SCOPED_TRACE(c.what);
    button.clear();
    const double pressed = Time::time;
    launcher->rocketLauncher_Clicked();
    Seconds(c.awayAt);
    launcher->gameObject()->SetActive(false);  // the robot turned into the car
    Seconds(c.backAt - c.awayAt);
    launcher->gameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil(5.f, [&] { return button.size() == 2; }));
    EXPECT_TRUE(button[1].usable);
    EXPECT_NEAR(button[1].at - pressed, c.usableAt, 0.05);
    Seconds(11.f);
    EXPECT_EQ(button.size(), 2u);  // once only
  }
}

TEST_F(Rockets, ARocketHomesOnAMovingTargetAndStrikesTheEnemyUnderIt) {
  Bake();
  // A robot walking across the rocket's path, with the target on its chest.
  WaypointGroup* beat = Points({{-25.f, 0.f, 20.f}, {25.f, 0.f, 20.f}});
  AI* enemy = Enemy(
      {-20.f, 0.f, 20.f}, 90.f,
      [&](AI& a) {
        a.waypointGroup = beat;
        a.walkOnPatrol = false;
        a.factionNum = 1;  // it keeps walking: it does not fight back
      },
      "robot");
  target->transform().SetParent(&enemy->transform(), false);
  target->transform().SetLocalPosition({0.f, 1.6f, 0.f});
  Seconds(1.f);
  const Vector3 startedAt = enemy->transform().position();
  EnemyDamage* health = enemy->damageComponent.get();
  const float before = health->hitPoints;
  HomingMissile_Launcher* rocket = Launch();
  ASSERT_NE(rocket, nullptr);
  ASSERT_TRUE(RunUntil(6.f, [&] { return !struck.empty(); }));
  EXPECT_EQ(struck.size(), 1u);
  EXPECT_EQ(struck[0], enemy->gameObject());
  EXPECT_GT(EnemyLot::Flat(enemy->transform().position(), startedAt), 3.f);  // it moved
  // The blast volume took its 200 on the way in; the strike's 2000 is the coordinator's.
  EXPECT_FLOAT_EQ(health->hitPoints, before - RocketDamage_AreaHandler::kAreaDamage);
  EXPECT_TRUE(rocket->exploded());
  EXPECT_EQ(CountRoots("RocketExplosion"), 1);
}

TEST_F(Rockets, OnSceneryARocketBlowsUpWithoutAReportAndGoesFiveSecondsLater) {
  Wall({0.f, 2.f, 0.f}, {10.f, 6.f, 1.f}, "Envirenment");
  target->transform().SetPosition({0.f, 2.f, 30.f});  // beyond the wall
  HomingMissile_Launcher* rocket = Launch();
  ASSERT_NE(rocket, nullptr);
  Ref<GameObject> kept = rocket->gameObject();
  // Its smoke ribbon runs back along the way it came.
  Frames(20);
  Trail* ribbon = rocket->GetComponent<Trail>();
  ASSERT_NE(ribbon, nullptr);
  EXPECT_TRUE(ribbon->emitting);
  EXPECT_GE(ribbon->points().size(), 3u);
  ASSERT_TRUE(RunUntil(3.f, [&] { return rocket->exploded(); }));
  EXPECT_FALSE(ribbon->emitting);                              // it fades where the rocket blew up
  EXPECT_LT(std::abs(rocket->transform().position().z), 1.f);  // at the wall, not through it
  EXPECT_TRUE(struck.empty());
  EXPECT_EQ(CountRoots("RocketExplosion"), 1);
  EXPECT_FALSE(rocket->GetComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(rocket->gameObject()->children().front()->activeSelf());  // the flame
  const Vector3 at = rocket->transform().position();
  Seconds(4.9f);
  ASSERT_TRUE(kept);
  EXPECT_LT(math::Distance(kept->transform().position(), at), 0.01f);  // homing is over
  Seconds(0.15f);
  EXPECT_FALSE(kept);
}

TEST_F(Rockets, ABlastShakesTheCameraHardNearAndNotAtAllFarAway) {
  auto* view = GameObject::Create("MainCamera");
  view->tag = "MainCamera";
  view->AddComponent<Camera>();
  auto* shake = view->AddComponent<ShakeCamera>();
  view->transform().SetPosition({0.f, 3.f, -36.f});
  Frames(1);
  struct Case {
    const char* what;
    float distance;  // from the camera
    bool shakes;
  };
  float nearer = 0.f;
  for (const Case& c : {Case{"beside the camera", 4.f, true}, Case{"down the street", 25.f, true},
                        Case{"out of reach", 60.f, false}}) {
    SCOPED_TRACE(c.what);
    Seconds(3.f);  // the last shake over
    ASSERT_FALSE(shake->isShakeRunning);
    const int before = shake->framesShaken();
    Instantiate(Templates::Get(kRocketExplosionTemplate), {0.f, 3.f, -36.f + c.distance},
                Quaternion{1, 0, 0, 0});
    Frames(2);
    EXPECT_EQ(shake->isShakeRunning, c.shakes);
    if (!c.shakes) {
      EXPECT_EQ(shake->framesShaken(), before);
      continue;
    }
    // The nearer blast shakes harder.
    if (nearer > 0.f) {
      EXPECT_LT(shake->amplitude(), nearer);
    }
    nearer = shake->amplitude();
  }
}

TEST_F(Rockets, ASceneryBlastVolumeHidesTheRocketAndRemovesItASecondLater) {
  target->transform().SetPosition({0.f, 2.f, 30.f});
  auto* area = GameObject::Create("SceneryArea");
  area->layer = Layers::IgnoreRaycast;
  area->transform().SetPosition({0.f, 2.f, 0.f});
  auto* volume = area->AddComponent<SphereCollider>();
  volume->SetRadius(3.f);
  volume->SetIsTrigger(true);
  area->AddComponent<RocketDamage_AreaHandler>()->isEnemy = false;
  HomingMissile_Launcher* rocket = Launch();
  ASSERT_NE(rocket, nullptr);
  Ref<GameObject> kept = rocket->gameObject();
  ASSERT_TRUE(RunUntil(3.f, [&] { return !rocket->GetComponent<MeshRenderer>()->enabled(); }));
  EXPECT_FALSE(rocket->exploded());
  EXPECT_TRUE(struck.empty());
  Seconds(0.9f);
  EXPECT_TRUE(kept);
  Seconds(0.15f);
  EXPECT_FALSE(kept);
}

TEST_F(Rockets, TheRobotsOwnRocketNeverBlowsUpOnIt) {
  target->transform().SetPosition({0.f, 2.f, 30.f});
  // A rocket that starts inside the robot's body.
  auto* inside = GameObject::Create("Inside", &robot->transform());
  inside->transform().SetLocalPosition({0.f, 1.1f, 0.f});
  launcher->rocketSpawn_Point = inside;
  HomingMissile_Launcher* rocket = Launch();
  ASSERT_NE(rocket, nullptr);
  Seconds(0.3f);
  EXPECT_FALSE(rocket->exploded());
  EXPECT_GT(rocket->transform().position().z, -25.f);
}

TEST_F(Rockets, WithoutATargetARocketStaysAndBlowsUpAtTheEndOfItsFlight) {
  Destroy(target);
  Frames(1);
  HomingMissile_Launcher* rocket = Launch();
  ASSERT_NE(rocket, nullptr);
  const Vector3 at = rocket->transform().position();
  Seconds(1.f);
  EXPECT_LT(math::Distance(rocket->transform().position(), at), 1e-4f);
  EXPECT_FALSE(rocket->exploded());
  Seconds(rocket->maxFlightTime);
  EXPECT_TRUE(rocket->exploded());
  EXPECT_TRUE(struck.empty());
}

}  // namespace
}  // namespace mc::test
