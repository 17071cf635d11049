// The weapons in the game itself, through the HUD's buttons and the coordinator: fire holds both
// guns of the played robot and the level's end silences their loop; a report takes 3 to 7 hit
// points, a rocket's strike 2000; the rocket button is out for 10 s with its reload ring; auto-aim
// turns the robot (and swings the view) or shows the HUD's warning; and a battle level sets each
// wave as its kill target, heals per cleared wave and ends after its last.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/battles/RobotBattleHandler.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/HomingMissile_Launcher.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/combat/NPCSpawner.h"
#include "game/flow/CrossHair.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/services/SoundManager.h"
#include "game/state/AccessibilityOptions.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerIntent.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

class WeaponsInLevel : public GameLevelTest {
 protected:
  // What presses a HUD button: its key, its pad button, or a finger on it.
  struct Device {
    const char* name;
    std::function<void(bool)> hold;
  };
  static std::vector<Device> Devices(Key key, PadButton pad, std::function<void(bool)> finger) {
    Input::SetGamepadConnected(true);
    return {{"its key", [key](bool on) { Input::SetKey(key, on); }},
            {"its pad button", [pad](bool on) { Input::SetPadButton(pad, on); }},
            {"a finger", std::move(finger)}};
  }
  void Play(int level) { GameLevelTest::Play(level, 10); }
  static mc::Button* Button(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    return o ? o->GetComponent<mc::Button>() : nullptr;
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
  // Some image shown at or under `path` wears `c`.
  static bool Wears(const std::string& path, Color c) {
    GameObject* o = GameObject::Find(path);
    if (!o || !o->activeInHierarchy()) return false;
    for (Image* image : o->GetComponentsInChildren<Image>())
      if (image->gameObject()->activeInHierarchy() && image->color == c) return true;
    return false;
  }
  bool GunsOn() const {
    return gameplay->gun(0)->gunStartFiring && gameplay->gun(1)->gunStartFiring;
  }
  bool GunsOff() const {
    return !gameplay->gun(0)->gunStartFiring && !gameplay->gun(1)->gunStartFiring;
  }
};

TEST_F(WeaponsInLevel, TheFireButtonHoldsBothGunsAndTheLevelsEndSilencesThem) {
  Play(3);
  TakeControl();
  mc::Button* fire = Button("Canvas/GpUiManager/RobotControls/Fire");
  ASSERT_NE(fire, nullptr);
  AudioSource* loop = SoundManager::instance->miniGunFireSound.get();
  // The guns take the trigger from the frame's intent.
  fire->PointerDown();
  w.Frame();
  for (int i : {0, 1}) EXPECT_TRUE(gameplay->gun(i)->gunStartFiring);
  w.Seconds(0.5);
  EXPECT_TRUE(gameplay->gun(0)->firing && gameplay->gun(1)->firing);
  EXPECT_TRUE(loop->isPlaying());
  fire->PointerUp();
  w.Frame();
  for (int i : {0, 1}) EXPECT_FALSE(gameplay->gun(i)->gunStartFiring);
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

TEST_F(WeaponsInLevel, TheFireKeyThePadsShoulderAndAFingerEachPullTheTriggerOnlyWhileFireShows) {
  Play(3);
  TakeControl();
  mc::Button* fire = Button("Canvas/GpUiManager/RobotControls/Fire");
  ASSERT_NE(fire, nullptr);
  const std::vector<Device> devices = Devices(Key::F, PadButton::RightShoulder, [fire](bool on) {
    on ? fire->PointerDown() : fire->PointerUp();
  });
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    d.hold(true);
    w.Seconds(0.3);
    EXPECT_TRUE(PlayerIntent::Current().fire);
    EXPECT_TRUE(GunsOn());
    EXPECT_TRUE(gameplay->gun(0)->firing && gameplay->gun(1)->firing);
    EXPECT_EQ(fire->tint(), fire->colors.pressedColor) << "FIRE looks held";
    d.hold(false);
    w.Frame();
    EXPECT_FALSE(PlayerIntent::Current().fire);
    EXPECT_TRUE(GunsOff());
    EXPECT_EQ(fire->tint(), Color::White());

    // FIRE hidden (a cut scene): nothing pulls the trigger, and a key held from then does not
    // fire when FIRE comes back.
    hud->HideControls();
    w.Frame();
    d.hold(true);
    w.Seconds(0.3);
    EXPECT_FALSE(PlayerIntent::Current().fire);
    EXPECT_TRUE(GunsOff());
    hud->ShowControls();
    w.Seconds(0.3);
    EXPECT_TRUE(GunsOff());
    d.hold(false);
    w.Frame();
  }
}

TEST_F(WeaponsInLevel, TheLoopAlsoStopsWhenTheLevelFailsAndWhenThePlayerQuitsToTheMenu) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit to the menu" : "level failed");
    Play(3);
    TakeControl();
    // The loop of the level's sound manager, and whichever one plays when it is over.
    Ref<AudioSource> loop = SoundManager::instance->miniGunFireSound.get();
    auto playing = [&loop] {
      AudioSource* now =
          SoundManager::instance ? SoundManager::instance->miniGunFireSound.get() : nullptr;
      return (loop && loop->isPlaying()) || (now && now->isPlaying());
    };
    Button("Canvas/GpUiManager/RobotControls/Fire")->PointerDown();
    w.Seconds(1.0);
    ASSERT_TRUE(playing());
    if (quit) {
      Button("Canvas/GpUiManager/Pause")->Click();
      ASSERT_TRUE(Active("PauseDialogue"));
      Button("Canvas/GpUiManager/PauseDialogue/Box/Home")->Click();
      for (int i = 0; i < 10; ++i) w.Frame();
      EXPECT_FALSE(Active("GamePlayManager"));  // the menu: no level in play
    } else {
      gameplay->ConsumePlayerHealth(1e6f);
      for (int i = 0; i < 600 && !Active("LevelFailDialogue"); ++i) w.Frame();
      EXPECT_TRUE(Active("LevelFailDialogue"));
    }
    EXPECT_FALSE(playing());
    w.Seconds(2.0);
    EXPECT_FALSE(playing());
  }
}

TEST_F(WeaponsInLevel, HeldFireNeitherSoundsNorHitsWhileThePauseDialogIsOpen) {
  Play(3);
  TakeControl();
  AI* enemy = AnEnemy();
  ASSERT_NE(enemy, nullptr);
  int reports = 0;
  const auto count = MiniGun_FireScript_Handler::BulletsFired::FromFunction(
      [&reports](GameObject*) { ++reports; }, this);
  MiniGun_FireScript_Handler::GunBulletsFired += count;
  AudioSource* loop = SoundManager::instance->miniGunFireSound.get();
  Button("Canvas/GpUiManager/RobotControls/Fire")->PointerDown();  // held throughout
  enemy->damageComponent->hitPoints = 1e6f;                        // it stands through it all
  // The robot faces the enemy close by: both lines on it.
  GameObject* robot = gameplay->robot();
  robot->transform().SetPosition(enemy->transform().position() -
                                 enemy->transform().forward() * 8.f);
  robot->transform().LookAt(enemy->transform().position());
  w.Seconds(0.3);
  ASSERT_TRUE(loop->isPlaying());
  ASSERT_GT(reports, 0);
  Button("Canvas/GpUiManager/Pause")->Click();
  ASSERT_TRUE(Active("PauseDialogue"));
  w.Frame();
  const int before = reports;
  for (int i = 0; i < 120; ++i) w.Frame();
  EXPECT_EQ(reports, before);
  EXPECT_FALSE(loop->isPlaying());
  Button("Canvas/GpUiManager/PauseDialogue/Box/Resume")->Click();
  w.Seconds(0.2);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_GT(reports, before);
  MiniGun_FireScript_Handler::GunBulletsFired -= count;
}

TEST_F(WeaponsInLevel, HoldToToggleMakesATapLatchTheGunsOnAndTheNextLetGo) {
  for (const bool toggle : {false, true}) {
    SCOPED_TRACE(toggle ? "hold to toggle" : "held");
    PlayerPrefs::SetInt(AccessibilityOptions::holdToToggleFireKey, toggle ? 1 : 0);
    Play(3);
    TakeControl();
    mc::Button* fire = Button("Canvas/GpUiManager/RobotControls/Fire");
    AudioSource* loop = SoundManager::instance->miniGunFireSound.get();
    // Held: the guns fire while the button is down, whatever the option.
    fire->PointerDown();
    w.Seconds(0.3);
    EXPECT_TRUE(GunsOn());
    fire->PointerUp();
    w.Frame();
    EXPECT_EQ(GunsOn(), toggle);  // a long press is a tap too: latched on
    if (toggle) fire->Click();
    w.Frame();
    EXPECT_TRUE(GunsOff());
    // A tap.
    fire->Click();
    w.Seconds(1.0);
    EXPECT_EQ(GunsOn(), toggle);
    EXPECT_EQ(loop->isPlaying(), toggle);
    EXPECT_EQ(hud->fireLatched(), toggle);
    if (!toggle) continue;
    fire->Click();
    w.Frame();
    EXPECT_TRUE(GunsOff());
    EXPECT_FALSE(loop->isPlaying());
    // Latched on, then the robot's controls go (a cut scene, the car): the latch lets go.
    fire->Click();
    w.Frame();
    ASSERT_TRUE(GunsOn());
    hud->HideControls();
    w.Frame();
    EXPECT_TRUE(GunsOff());
    EXPECT_FALSE(hud->fireLatched());
    hud->ShowControls();
    w.Seconds(0.5);
    EXPECT_TRUE(GunsOff());
    // The fire key's tap latches and lets go as a finger's does.
    for (const bool on : {true, false}) {
      Input::SetKey(Key::F, true);
      w.Frame();
      Input::SetKey(Key::F, false);
      w.Seconds(0.3);
      EXPECT_EQ(GunsOn(), on);
      EXPECT_EQ(hud->fireLatched(), on);
    }
  }
  PlayerPrefs::SetInt(AccessibilityOptions::holdToToggleFireKey, 0);
}

TEST_F(WeaponsInLevel, TheColourBlindOptionGivesTheCrossHairItsSafeColoursAndShapes) {
  const std::string sight = "Canvas/GpUiManager/RobotControls/CrossHair/";
  for (const bool safe : {false, true}) {
    SCOPED_TRACE(safe ? "colour-blind colours" : "normal colours");
    PlayerPrefs::SetInt(AccessibilityOptions::colourBlindAimKey, safe ? 1 : 0);
    AccessibilityOptions options;
    options.colourBlindAim = true;
    const AimLook cb = options.aimLook();
    Play(3);
    TakeControl();
    ASSERT_TRUE(Active(sight));
    CrossHair* view = hud->crossHair.get();
    view->green->SetActive(true);
    view->red->SetActive(true);
    EXPECT_EQ(Wears(sight + "GreenCrossHair", ui::kGood), !safe);
    EXPECT_EQ(Wears(sight + "RedCrossHair", ui::kDanger), !safe);
    EXPECT_EQ(Wears(sight + "GreenCrossHair", cb.idle), safe);
    EXPECT_EQ(Wears(sight + "RedCrossHair", cb.onTarget), safe);
    // Over an enemy the centre closes into a ring with the safe look only.
    EXPECT_EQ(Active(sight + "RedCrossHair/TargetRing"), safe);
    // A hit, then a kill: their marker colours, and the shapes that tell them apart.
    AI* enemy = AnEnemy();
    ASSERT_NE(enemy, nullptr);
    enemy->damageComponent->hitPoints = 100.f;
    MiniGun_FireScript_Handler::GunBulletsFired(enemy->gameObject());
    ASSERT_TRUE(Active(sight + "HitMarker"));
    EXPECT_EQ(Wears(sight + "HitMarker", cb.hit), safe);
    EXPECT_EQ(Active(sight + "HitMarker/HitCross"), safe);
    EXPECT_FALSE(Active(sight + "HitMarker/KillRing"));
    enemy->damageComponent->hitPoints = 1.f;
    MiniGun_FireScript_Handler::GunBulletsFired(enemy->gameObject());
    EXPECT_EQ(Wears(sight + "HitMarker", cb.kill), safe);
    EXPECT_EQ(Active(sight + "HitMarker/KillRing"), safe);
    EXPECT_EQ(view->look().shapeCues, safe);
  }
  PlayerPrefs::SetInt(AccessibilityOptions::colourBlindAimKey, 0);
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
  // The launcher takes the press at the next physics step.
  rocket->Click();
  w.Frame();
  const double pressedAt = Time::time;
  EXPECT_FALSE(rocket->interactable);
  EXPECT_TRUE(Active("Canvas/GpUiManager/RobotControls/Rocket/ReloadIndicator"));
  w.Frame();
  EXPECT_NE(gameplay->launcher()->lastRocket(), nullptr);
  rocket->Click();  // out: nothing happens
  w.Frame();
  EXPECT_EQ(gameplay->launcher()->launches(), 1);
  w.Seconds(5.0);
  auto* ring = GameObject::Find("Canvas/GpUiManager/RobotControls/Rocket/ReloadIndicator")
                   ->GetComponent<Image>();
  EXPECT_GT(ring->fillAmount, 0.2f);
  // Out at 9.9 s after the press, back at 10 s (within the frame that reaches it).
  w.Seconds(9.9 - (Time::time - pressedAt));
  EXPECT_FALSE(rocket->interactable);
  w.Seconds(10.0 - (Time::time - pressedAt));
  w.Frame();
  EXPECT_TRUE(rocket->interactable);
  EXPECT_FALSE(SoundManager::instance->playRocketSoundOnce);
}

TEST_F(WeaponsInLevel, TheRocketKeyThePadsShoulderAndATapOnRktEachLaunchOnceOnlyWhileRktShows) {
  Play(3);
  TakeControl();
  mc::Button* rocket = Button("Canvas/GpUiManager/RobotControls/Rocket");
  ASSERT_NE(rocket, nullptr);
  // Counts the physics steps whose intent has the rocket's press.
  struct StepProbe : Behaviour {
    int steps = 0;
    void FixedUpdate() override { steps += PlayerIntent::Current().stepPresses.rocket ? 1 : 0; }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<StepProbe>();
  const std::vector<Device> devices = Devices(Key::R, PadButton::LeftShoulder, [rocket](bool on) {
    if (on) rocket->Click();
  });
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    const int launches = gameplay->launcher()->launches();
    probe->steps = 0;
    d.hold(true);
    w.Seconds(0.5);  // held over many steps: one press
    d.hold(false);
    w.Frame();
    EXPECT_EQ(probe->steps, 1);
    EXPECT_EQ(gameplay->launcher()->launches(), launches + 1);
    w.Seconds(LauncherMechanics_Handler::kReArmSeconds + 0.2);
    ASSERT_TRUE(rocket->interactable);

    // RKT hidden (a cut scene): no press reaches the launcher.
    hud->HideControls();
    w.Frame();
    probe->steps = 0;
    d.hold(true);
    w.Seconds(0.3);
    d.hold(false);
    hud->ShowControls();
    w.Seconds(0.3);
    EXPECT_EQ(probe->steps, 0);
    EXPECT_EQ(gameplay->launcher()->launches(), launches + 1);
  }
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
