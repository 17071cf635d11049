// The weapons in the game itself, through the HUD's buttons and the coordinator: fire holds both
// guns of the played robot and the level's end silences their loop; a report takes 3 to 7 hit
// points, a rocket's strike 2000; the rocket button is out for 10 s with its reload ring; auto-aim
// turns the robot (and swings the view) or shows the HUD's warning; and a battle level sets each
// wave as its kill target, heals per cleared wave and ends after its last.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/HomingMissile_Launcher.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/combat/NPCSpawner.h"
#include "game/combat/RobotBattleHandler.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/frontend/SoundManager.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/HeroCamera.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {
namespace {

class WeaponsInLevel : public ::testing::Test {
 protected:
  void TearDown() override { GameConstants::ResetForNewRun(); }

  void Play(int level) {
    GameConstants::ResetForNewRun();
    RegisterGameScenes();
    PlayerPrefs::SetInt("Active", 0);
    PlayerPrefs::SetInt("LevelsUnlocked", 10);
    GameConstants::currentLevel = level;
    GameConstants::PlayLevel = true;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
    gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
    hud = GameObject::Find("GpUiManager")->GetComponent<GpUiManager>();
  }
  // Through the loading screen (and a battle's cut scene) to the objective, then OK.
  void TakeControl() {
    w.Seconds(9.2);
    for (int i = 0; i < 900 && !Active("Canvas/GpUiManager/ObjectiveDialogue"); ++i) w.Frame();
    Button("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok")->Click();
  }
  static mc::Button* Button(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    return o ? o->GetComponent<mc::Button>() : nullptr;
  }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  AI* AnEnemy() const {
    for (AI* ai : GameObject::Find("LevelHandler")->GetComponentsInChildren<AI>())
      if (ai->CompareTag("Enemy")) return ai;
    return nullptr;
  }
  static void Kill(AI* ai) {
    EnemyDamage* health = ai->damageComponent.get();
    while (!health->dead()) health->ApplyDamage(7.f, {}, {}, nullptr, true, false);
  }
  std::vector<AI*> Battlers() const {
    auto* battle = GameObject::Find("LevelHandler")->GetComponentInChildren<RobotBattleHandler>();
    return battle && battle->spawner ? battle->spawner->SpawnedNpcs() : std::vector<AI*>{};
  }
  static std::string Counter(GpUiManager* hud) { return hud->criminalCount->text; }

  EngineTestWorld w;
  GamePlayManager* gameplay = nullptr;
  GpUiManager* hud = nullptr;
};

TEST_F(WeaponsInLevel, TheFireButtonHoldsBothGunsAndTheLevelsEndSilencesThem) {
  Play(3);
  TakeControl();
  mc::Button* fire = Button("Canvas/GpUiManager/RobotControls/Fire");
  ASSERT_NE(fire, nullptr);
  AudioSource* loop = SoundManager::instance->miniGunFireSound.get();
  fire->PointerDown();
  for (int i : {0, 1}) EXPECT_TRUE(gameplay->gun(i)->gunStartFiring);
  w.Seconds(0.5);
  EXPECT_TRUE(gameplay->gun(0)->firing && gameplay->gun(1)->firing);
  EXPECT_TRUE(loop->isPlaying());
  fire->PointerUp();
  for (int i : {0, 1}) EXPECT_FALSE(gameplay->gun(i)->gunStartFiring);
  w.Frame();
  EXPECT_FALSE(loop->isPlaying());
  // Held again, and held on while the level ends: the loop stops with it and stays stopped.
  fire->PointerDown();
  w.Seconds(3.0);
  EXPECT_TRUE(loop->isPlaying());
  gameplay->LevelCompleteHandler();
  w.Frame();
  EXPECT_TRUE(Active("LevelCompleteDialogue"));
  EXPECT_FALSE(loop->isPlaying());
  w.Seconds(1.0);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_FALSE(gameplay->gun(0)->firing);
}

TEST_F(WeaponsInLevel, AReportTakesThreeToSevenHitPointsAndARocketsStrike2000) {
  Play(3);
  TakeControl();
  AI* enemy = AnEnemy();
  ASSERT_NE(enemy, nullptr);
  EnemyDamage* health = enemy->damageComponent.get();
  health->hitPoints = 1e6f;
  std::set<int> taken;
  for (int i = 0; i < 300; ++i) {
    const float before = health->hitPoints;
    MiniGun_FireScript_Handler::GunBulletsFired(enemy->gameObject());
    taken.insert(static_cast<int>(before - health->hitPoints));
  }
  EXPECT_EQ(taken, (std::set<int>{3, 4, 5, 6, 7}));
  // A rocket's strike: 2000, and the rocket is gone at the end of the frame.
  GameObject* rocket =
      Instantiate(Templates::Get(kRocketTemplate), {0.f, 50.f, 0.f}, Quaternion{1, 0, 0, 0});
  Ref<GameObject> kept = rocket;
  const float before = health->hitPoints;
  HomingMissile_Launcher::RocketFired(enemy->gameObject(),
                                      rocket->GetComponent<HomingMissile_Launcher>());
  EXPECT_FLOAT_EQ(before - health->hitPoints, 2000.f);
  EXPECT_TRUE(kept);
  w.Frame();
  EXPECT_FALSE(kept);
  // A kill shows the hit marker.
  health->hitPoints = 2.f;
  MiniGun_FireScript_Handler::GunBulletsFired(enemy->gameObject());
  EXPECT_TRUE(health->dead());
  EXPECT_TRUE(Active("Canvas/GpUiManager/RobotControls/CrossHair/HitMarker"));
}

TEST_F(WeaponsInLevel, TheRocketButtonIsOutForTenSecondsWithItsReloadRing) {
  Play(3);
  TakeControl();
  mc::Button* rocket = Button("Canvas/GpUiManager/RobotControls/Rocket");
  ASSERT_NE(rocket, nullptr);
  ASSERT_TRUE(rocket->interactable);
  rocket->Click();
  EXPECT_FALSE(rocket->interactable);
  EXPECT_TRUE(Active("Canvas/GpUiManager/RobotControls/Rocket/ReloadIndicator"));
  w.Frame();
  EXPECT_NE(gameplay->launcher()->lastRocket(), nullptr);
  rocket->Click();  // out: nothing happens
  EXPECT_EQ(gameplay->launcher()->launches(), 1);
  w.Seconds(5.0);
  auto* ring = GameObject::Find("Canvas/GpUiManager/RobotControls/Rocket/ReloadIndicator")
                   ->GetComponent<Image>();
  EXPECT_GT(ring->fillAmount, 0.2f);
  w.Seconds(4.8);
  EXPECT_FALSE(rocket->interactable);
  w.Seconds(0.3);
  EXPECT_TRUE(rocket->interactable);
  EXPECT_FALSE(SoundManager::instance->playRocketSoundOnce);
}

TEST_F(WeaponsInLevel, AutoAimTurnsTheRobotToAnEnemyOrShowsWhyNot) {
  // A rescue level has no enemy at all.
  Play(12);
  TakeControl();
  Button("Canvas/GpUiManager/RobotControls/AutoAim")->Click();
  EXPECT_TRUE(Active("WarningDialogue"));
  EXPECT_EQ(hud->warningText->text, MiniGun_FireScript_Handler::kNotInRange);

  // Downtown's enemies stand round the plaza.
  Play(10);
  TakeControl();
  GameObject* robot = gameplay->robot();
  robot->transform().SetRotation(math::Euler(0.f, 0.f, 0.f));
  const Vector3 before = robot->transform().forward();
  Button("Canvas/GpUiManager/RobotControls/AutoAim")->Click();
  EXPECT_FALSE(Active("WarningDialogue"));
  EXPECT_GT(math::Angle(before, robot->transform().forward()), 1.f);
  EXPECT_TRUE(gameplay->playerCamera->swingingBehind());
  // The camera frames the enemy: its pitch limits are the ones the guns sent.
  EXPECT_EQ(gameplay->playerCamera->minAngleY, gameplay->playerCamera->maxAngleY);
  EXPECT_NE(gameplay->playerCamera->minAngleY, 5);
}

TEST_F(WeaponsInLevel, ABattleSetsEachWaveAsItsTargetHealsPerWaveAndEndsAfterTheLast) {
  struct Case {
    int level;
    float heal;
  };
  for (const Case& c : {Case{17, 10.f}, Case{18, 20.f}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    TakeControl();
    auto* battle = GameObject::Find("LevelHandler")->GetComponentInChildren<RobotBattleHandler>();
    ASSERT_NE(battle, nullptr);
    HeroControllerExtension* health = gameplay->playerControllerExtension.get();
    const int coins = PlayerPrefs::GetInt("coins", 0);
    for (int wave = 1; wave <= battle->waves; ++wave) {
      SCOPED_TRACE("wave " + std::to_string(wave));
      for (int i = 0; i < 600 && battle->wave() < wave; ++i) w.Frame();
      ASSERT_EQ(battle->wave(), wave);
      w.Frame();  // the counter shows the new target from the next frame on
      const std::vector<AI*> enemies = Battlers();
      const int target = gameplay->enemiesToKill();
      EXPECT_EQ(static_cast<int>(enemies.size()), target);
      EXPECT_GE(target, battle->minimumEnemiesToSpawn);
      EXPECT_LT(target, battle->maximumEnemiesToSpawn);
      EXPECT_EQ(Counter(hud), "0/" + std::to_string(target));
      health->healthLeft = health->totalHealth * 0.5f;
      for (std::size_t k = 0; k + 1 < enemies.size(); ++k) Kill(enemies[k]);
      // One short of the wave: no healing yet.
      EXPECT_FLOAT_EQ(health->healthLeft, health->totalHealth * 0.5f);
      EXPECT_EQ(Counter(hud), std::to_string(target - 1) + "/" + std::to_string(target));
      Kill(enemies.back());
      EXPECT_FLOAT_EQ(health->healthLeft, health->totalHealth * 0.5f + c.heal);
      EXPECT_TRUE(Active("HealthGain"));
      EXPECT_EQ(hud->healthGainText->text, "+" + std::to_string(static_cast<int>(c.heal)) + " HP");
      EXPECT_EQ(Counter(hud), std::to_string(target) + "/" + std::to_string(target));
      if (wave < battle->waves) {
        w.Seconds(1.0);
        EXPECT_FALSE(Active("LevelCompleteDialogue"));
      }
    }
    // The last wave destroyed: the same ending as a shooting level's last kill.
    for (int i = 0; i < 600 && !Active("LevelCompleteDialogue"); ++i) w.Frame();
    EXPECT_TRUE(Active("LevelCompleteDialogue"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), coins + 50);
  }
}

}  // namespace
}  // namespace mc::test
