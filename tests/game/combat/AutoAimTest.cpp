// Auto-aim: the robot turns to the nearest enemy within the radius when its view of it is clear
// (nothing between, or only something not of the scenery's layer, or the robot itself), and
// otherwise stays as it was with the warning "Sight is blocked", or "Enemy not in range" when
// there is no enemy at all; on foot it also frames the enemy on the camera. And the camera's
// enemy detector: an enemy under the centre of the view, seen through scenery but not through
// the layers that hide it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/combat/ChangeCrossHair.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"
#include "tests/game/combat/WeaponFixture.h"

namespace mc::test {
namespace {

class AutoAim : public WeaponLot {
 public:
  void SetUp() override {
    PlaceRobot({0.f, 0.f, 0.f});
    ArmRobot(false);
  }
  AI* Watcher(Vector3 at) {
    AI* ai = Enemy(at, 0.f, [](AI& a) { a.standWatch = true; });
    Physics::SyncTransforms();
    placed.push_back(ai->gameObject());
    return ai;
  }
  // Clears the lot of the enemies and walls placed so far.
  void Clear() {
    for (const Ref<GameObject>& e : placed) Destroy(e.get());
    placed.clear();
    for (const auto& child : scenery->children())
      if (child->name == "Wall") Destroy(child.get());
    Frames(1);
  }
  std::vector<Ref<GameObject>> placed;
  float Heading() const { return robot->transform().eulerAngles().y; }
};

TEST_F(AutoAim, TurnsToTheNearestEnemyInClearViewAndWarnsOtherwise) {
  struct Case {
    const char* what;
    std::function<void(AutoAim&)> build;
    float heading;        // where the robot faces afterwards
    const char* warning;  // or none
  };
  const Case cases[] = {
      {"the nearer of two",
       [](AutoAim& t) {
         t.Watcher({20.f, 0.f, 0.f});
         t.Watcher({0.f, 0.f, -12.f});
       },
       180.f, nullptr},
      {"the nearest behind a wall, another in view",
       [](AutoAim& t) {
         t.Watcher({20.f, 0.f, 0.f});
         t.Watcher({0.f, 0.f, -12.f});
         t.Wall({0.f, 1.5f, -6.f}, {6.f, 3.f, 0.5f}, "Envirenment");
       },
       0.f, MiniGun_FireScript_Handler::kSightBlocked},
      {"something not of the scenery's layer between",
       [](AutoAim& t) {
         t.Watcher({0.f, 0.f, -12.f});
         t.Wall({0.f, 1.5f, -6.f}, {6.f, 3.f, 0.5f}, "Untagged", Layers::EnemyA);
       },
       180.f, nullptr},
      {"something of the robot's between",
       [](AutoAim& t) {
         t.Watcher({0.f, 0.f, -12.f});
         t.Wall({0.f, 1.5f, -6.f}, {6.f, 3.f, 0.5f}, std::string(Tags::Player));
       },
       180.f, nullptr},
      {"none within the radius",
       [](AutoAim& t) {
         t.Watcher({0.f, 0.f, 60.f});
       },
       0.f, MiniGun_FireScript_Handler::kNotInRange},
      {"one beyond the radius that still touches the search",
       [](AutoAim& t) {
         t.Watcher({t.gun->radius + 0.2f, 0.f, 0.f});
       },
       90.f, nullptr},
      {"a sight that meets nothing at all",
       [](AutoAim& t) {
         t.Watcher({-15.f, 0.f, 0.f});
         t.gun->searchLayer = LayerMask(Layers::SightBlocker);
       },
       270.f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    robot->transform().SetRotation(math::Euler(0.f, 0.f, 0.f));
    gun->searchLayer = LayerMask(Layers::Default, Layers::EnemyA, Layers::EnemyB, Layers::Enemy);
    warnings.clear();
    c.build(*this);
    gun->AutoAimPressed();
    EXPECT_NEAR(math::DeltaAngle(Heading(), c.heading), 0.f, 0.5f);
    if (c.warning) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], c.warning);
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    EXPECT_EQ(gun->aimed(), c.warning == nullptr);
    Clear();
  }
}

TEST_F(AutoAim, OfTwoAtTheSameDistanceTheOneFoundFirstWins) {
  Watcher({10.f, 0.f, 0.f});
  Watcher({-10.f, 0.f, 0.f});
  auto found = Physics::OverlapSphere(robot->transform().position(), gun->radius, gun->layerMask);
  ASSERT_EQ(found.size(), 2u);
  const Vector3 first = found.front()->transform().position();
  gun->AutoAimPressed();
  EXPECT_LT(math::Angle(robot->transform().forward(), first - robot->transform().position()), 0.5f);
}

TEST_F(AutoAim, OnFootItFramesTheEnemyOnTheCameraButNotInFlight) {
  Watcher({0.f, 0.f, 20.f});
  gun->AutoAimPressed();
  ASSERT_EQ(pitchLimits.size(), 1u);
  // Level with the robot: the camera looks down over its shoulders at it.
  EXPECT_EQ(pitchLimits[0].first, pitchLimits[0].second);
  EXPECT_NEAR(pitchLimits[0].first, 18, 3);
  // One on a roof: the camera looks up.
  Clear();
  Box("Roof", {0.f, 11.f, 25.f}, {4.f, 2.f, 4.f});
  Watcher({0.f, 12.f, 25.f});
  gun->AutoAimPressed();
  ASSERT_EQ(pitchLimits.size(), 2u);
  EXPECT_LT(pitchLimits[1].first, 0);
  robot->layer = Layers::FlyingRobot;
  gun->AutoAimPressed();
  EXPECT_TRUE(gun->aimed());
  EXPECT_EQ(pitchLimits.size(), 2u);
}

class EnemyUnderTheCentre : public WeaponLot {
 protected:
  void SetUp() override {
    PlaceRobot({0.f, 0.f, -40.f});
    auto* eye = GameObject::Create("GameplayCamera");
    eye->transform().SetPositionAndRotation({0.f, 1.f, -5.f}, math::Euler(0.f, 0.f, 0.f));
    eye->AddComponent<Camera>();
    detector = eye->AddComponent<ChangeCrossHair>();
  }
  ChangeCrossHair* detector = nullptr;
};

TEST_F(EnemyUnderTheCentre, IsSeenThroughSceneryButNotThroughTheLayersThatHideIt) {
  struct Case {
    const char* what;
    bool enemy;
    int wallLayer;  // a wall between camera and enemy on this layer, or -1
    bool detected;
  };
  const Case cases[] = {
      {"an enemy ahead", true, -1, true},
      {"an enemy behind scenery", true, Layers::Default, true},
      {"an enemy behind layer 10", true, Layers::EnemyA, false},
      {"an enemy behind layer 19", true, 19, false},
      {"nothing ahead", false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    detector->isEnemyDetected = !c.detected;
    AI* enemy =
        c.enemy ? Enemy({0.f, 0.f, 10.f}, 180.f, [](AI& a) { a.standWatch = true; }) : nullptr;
    GameObject* wall = c.wallLayer >= 0
                           ? Wall({0.f, 1.f, 4.f}, {4.f, 4.f, 0.4f}, "Untagged", c.wallLayer)
                           : nullptr;
    Frames(3);
    EXPECT_EQ(detector->isEnemyDetected, c.detected);
    if (enemy) Destroy(enemy->gameObject());
    if (wall) Destroy(wall);
    Frames(1);
  }
}

}  // namespace
}  // namespace mc::test
