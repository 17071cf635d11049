// The hero inside the game: the HUD's fly button takes off, the stick steers in the air, the
// button again lands, and the coordinator's layers and camera limits follow.
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/harness/TargetFinder.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/scenes/GameScenes.h"
#include "game/state/ControlSettings.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/HeroCamera.h"
#include "game/vehicles/ShakeCamera.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {
namespace {

class HeroInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::ResetForNewRun();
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
    GameConstants::ResetForNewRun();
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

}  // namespace
}  // namespace mc::test
