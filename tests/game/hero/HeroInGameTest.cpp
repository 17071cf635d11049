// The hero inside the game: the HUD's fly button takes off, the stick steers in the air, the
// button again lands, and the coordinator's layers and camera limits follow.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/harness/TargetFinder.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/ShakeCamera.h"
#include "game/hero/WaterVolume.h"
#include "game/scenes/GameScenes.h"
#include "game/state/ControlSettings.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {
namespace {

class HeroInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameScenes();
    PlayerPrefs::SetInt("Active", 1);
    GameConstants::currentLevel = 3;
    GameConstants::PlayLevel = true;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
    w.Seconds(9.3);
    Tap("op:OkButtonClicked");
    gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
    robot = gameplay->robot();
    hero = robot->GetComponent<HeroCtrl>();
  }
  void TearDown() override {
    Input::SetAxis("Vertical", 0.f);
    ControlSettings::ResetToDefaults();
  }
  // A key pressed for one frame and let go, as a player taps it.
  void TapKey(Key k) {
    Input::SetKey(k, true);
    w.Frame();
    Input::SetKey(k, false);
    w.Frame();
  }
  static void Tap(const char* target) {
    GameObject* o = FindTarget(target, false);
    ASSERT_NE(o, nullptr) << target;
    o->GetComponent<Button>()->Click();
  }

  EngineTestWorld w;
  GamePlayManager* gameplay = nullptr;
  GameObject* robot = nullptr;
  HeroCtrl* hero = nullptr;
};

TEST_F(HeroInGame, TheFlyButtonTakesOffSteersAndLands) {
  ASSERT_EQ(robot->name, "Robot1");
  Vector3 start = robot->transform().position();
  EXPECT_NEAR(start.y, 0.f, 0.05f);
  Tap("op:flyButtonPressed");
  w.Seconds(0.5);
  EXPECT_TRUE(hero->PlayerState());
  EXPECT_EQ(robot->layer, 9);
  EXPECT_EQ(robot->GetComponent<HeroCamera>()->maxAngleY, 60);
  EXPECT_GT(robot->transform().position().y, start.y + 1.f);
  // Look up with the touch pad and push forward: the robot climbs where the camera looks.
  Input::SetAxis("Vertical_Touch", 1.f);
  w.Seconds(0.2);
  Input::SetAxis("Vertical_Touch", 0.f);
  Input::SetAxis("Vertical", 1.f);
  w.Seconds(2.0);
  Input::SetAxis("Vertical", 0.f);
  EXPECT_GT(robot->transform().position().y, 6.f);
  Vector3 flown = robot->transform().position() - start;
  EXPECT_GT(glm::length(Vector3{flown.x, 0.f, flown.z}), 8.f);
  int landings = 0;
  auto dust = HeroControllerExtension::LandingEffect::FromFunction([&] { ++landings; }, this);
  HeroControllerExtension::OnLandingEffect += dust;
  Tap("op:flyButtonPressed");
  w.Seconds(3.0);
  HeroControllerExtension::OnLandingEffect -= dust;
  EXPECT_EQ(landings, 1);  // the landing clip's dust and camera shake
  EXPECT_EQ(gameplay->camObj->framesShaken(), 10);
  EXPECT_FALSE(hero->PlayerState());
  EXPECT_EQ(robot->layer, 0);
  EXPECT_TRUE(hero->Grounded());
  EXPECT_EQ(robot->GetComponent<HeroCamera>()->maxAngleY, 5);
}

// The player moved "fly" from Z to M in the settings before this start of the main scene.
class HeroInGameWithMyKeys : public HeroInGame {
 protected:
  void SetUp() override {
    PlayerPrefs::SetString(ControlSettings::storedKey, R"({"fly": {"key": "M"}})");
    HeroInGame::SetUp();
  }
};

TEST_F(HeroInGame, TheFlyKeyTakesOff) {
  TapKey(Key::Z);
  w.Seconds(0.5);
  EXPECT_TRUE(hero->PlayerState());
}

TEST_F(HeroInGameWithMyKeys, TheOldKeyNoLongerFliesTheNewOneDoes) {
  TapKey(Key::Z);
  w.Seconds(0.5);
  EXPECT_FALSE(hero->PlayerState());
  EXPECT_EQ(robot->layer, 0);
  TapKey(Key::M);
  w.Seconds(0.5);
  EXPECT_TRUE(hero->PlayerState());
  EXPECT_EQ(robot->layer, 9);
}

// The city's lake: walking in from its south bank and diving in from the air both float the robot
// with its shoulders at the drawn surface; the fly button takes off out of the water and keeps
// flying, and a flight into the water ends as a landing would.
TEST_F(HeroInGame, TheLakeFloatsTheRobotAtItsSurfaceHoweverItComesIn) {
  GameObject* water = GameObject::Find("Environment/Water/WaterTrigger");
  ASSERT_NE(water, nullptr);
  const float surface = water->GetComponent<WaterVolume>()->surfaceHeight;
  // The water as drawn: its top is the surface the robot floats at.
  GameObject* drawn = GameObject::Find("Environment/Water/Surface");
  ASSERT_NE(drawn, nullptr);
  float top = -1000.f;
  for (const MeshVertex& v : drawn->GetComponent<MeshRenderer>()->mesh->vertices)
    top = std::max(top, drawn->transform().TransformPoint(v.position).y);
  EXPECT_NEAR(top, surface, 1e-3f);
  auto* body = robot->GetComponent<Rigidbody>();
  auto shoulders = [&] { return robot->transform().Find("rootBone/torso/leftArm")->position().y; };
  auto settle = [&] {
    Input::SetAxis("Vertical", 0.f);
    w.Seconds(3.0);
  };
  // Walking north off the south bank (z 98).
  body->SetPosition({90.f, 0.f, 95.f});
  robot->transform().SetRotation(Quaternion{1.f, 0.f, 0.f, 0.f});
  w.Frames(3);
  Input::SetAxis("Vertical", 1.f);
  w.Seconds(2.0);
  settle();
  ASSERT_EQ(hero->baseState, HeroCtrl::BaseState::Swim);
  EXPECT_NEAR(shoulders(), surface, 0.1f);
  const float walkedIn = robot->transform().position().y;

  Tap("op:flyButtonPressed");
  w.Seconds(2.0);
  EXPECT_TRUE(hero->PlayerState());
  EXPECT_GT(robot->transform().position().y, 0.5f);

  // Look down and dive back in.
  Input::SetAxis("Vertical_Touch", -1.f);
  w.Seconds(0.3);
  Input::SetAxis("Vertical_Touch", 0.f);
  Input::SetAxis("Vertical", 1.f);
  w.Seconds(1.5);
  settle();
  ASSERT_EQ(hero->baseState, HeroCtrl::BaseState::Swim);
  EXPECT_NEAR(robot->transform().position().y, walkedIn, 0.02f);
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(robot->GetComponent<HeroCamera>()->maxAngleY, 5);  // the on-foot view, as a landing
  EXPECT_GT(GameObject::FindWithTag("MainCamera")->transform().position().y, surface);
}

}  // namespace
}  // namespace mc::test
