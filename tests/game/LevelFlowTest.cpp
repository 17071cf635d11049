// A level from start to end: the set-up timeline, the HUD, the coordinator and the dialogs,
// driven through "GamePlay" as built for the game.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsPlugin.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelEndHandler.h"
#include "game/flow/LevelHandler.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/StartupScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/GameLevelTest.h"

using namespace mc;

namespace {
class LevelFlow : public test::GameLevelTest {
 protected:
  std::string Counter() const { return hud->criminalCount->text; }
  HeroControllerExtension* Health() const {
    return gameplay->robot()->GetComponent<HeroControllerExtension>();
  }
};
}  // namespace

TEST_F(LevelFlow, TimelineFromLoadingToControl) {
  Play(3);  // a shooting level with 4 criminals
  auto* robot = gameplay->robot();
  EXPECT_TRUE(Active("RealLoading"));
  EXPECT_FALSE(robot->GetComponent<HeroControllerExtension>()->miniGun->activeSelf());
  w.Seconds(1.9);
  EXPECT_EQ(gameplay->levelType(), 0);
  w.Seconds(0.2);  // 2 s: type and kill target
  EXPECT_EQ(gameplay->levelType(), 1);
  w.Frame();
  EXPECT_EQ(Counter(), "0/4");
  w.Seconds(4.9);  // 7 s: the loading screen goes
  EXPECT_FALSE(Active("RealLoading"));
  EXPECT_FALSE(Active("ObjectiveDialogue"));
  w.Seconds(2.0);  // 9 s: weapons, then one frame later the start placement and the objective
  EXPECT_TRUE(robot->GetComponent<HeroControllerExtension>()->miniGun->activeSelf());
  w.Frames(2);
  EXPECT_TRUE(Log::Contains("debug: In SetSTart"));  // a developer's trace, not a notice
  EXPECT_LT(math::Distance(robot->transform().position(), Vector3(0, 0, -20)), 0.05f);
  ASSERT_TRUE(Active("ObjectiveDialogue"));
  EXPECT_EQ(GameObject::Find("ObjectiveText")->GetComponent<Text>()->text,
            "Criminals shot a civilian and fled. Hunt them down.");
  EXPECT_FALSE(Active("RobotControls"));
  EXPECT_TRUE(hud->gamePaused());
  Click("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
  EXPECT_FALSE(Active("ObjectiveDialogue"));
  EXPECT_TRUE(Active("RobotControls"));
  EXPECT_FALSE(Active("FlyingControls"));
  EXPECT_TRUE(Active("Map"));
  EXPECT_FALSE(hud->gamePaused());
}

TEST_F(LevelFlow, KillTargetCompletesInSlowMotion) {
  Play(3, 3);
  TakeControl();
  LevelHandler::SetEnemiesToKill(5);
  int coins = PlayerPrefs::GetInt("coins");
  // One short of the target: nothing ends.
  for (int i = 0; i < 4; ++i) gameplay->EnemyKilled();
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  w.Seconds(3.0);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(Active("LevelCompleteDialogue"));
  EXPECT_EQ(Counter(), "4/5");
  EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), 3);
  gameplay->EnemyKilled();  // the fifth
  EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
  double start = Time::time;
  while (!Active("LevelCompleteDialogue") && Time::time - start < 3.0) w.Frame();
  EXPECT_NEAR(Time::time - start, 1.3, 0.02);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins + 50);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), 4);
  EXPECT_EQ(hud->coinText->text, std::to_string(coins + 50));
  EXPECT_FALSE(Active("RobotControls"));
  EXPECT_FALSE(Active("CoinField"));
  w.Seconds(2.1);
  EXPECT_TRUE(Active("CoinField"));
  // A kill beyond the target only moves the counter.
  gameplay->EnemyKilled();
  w.Frame();
  EXPECT_EQ(Counter(), "6/5");
}

TEST_F(LevelFlow, DualLevelDoesNotCompleteOnKills) {
  Play(7);  // dual, 3 criminals
  TakeControl();
  EXPECT_EQ(gameplay->levelType(), 3);
  for (int i = 0; i < 3; ++i) gameplay->EnemyKilled();
  w.Seconds(3);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(Active("LevelCompleteDialogue"));
  EXPECT_EQ(Counter(), "3/3");
}

TEST_F(LevelFlow, ClearedWavesHealAboveTheUnlockableLevels) {
  struct Case {
    int level;
    float healed;
  };
  for (Case c : {Case{18, 20.f}, Case{17, 10.f}}) {
    Play(c.level);
    TakeControl();
    auto* health = Health();
    health->healthLeft = 50.f;
    gameplay->SetEnemiesToKill(4);
    for (int i = 0; i < 4; ++i) gameplay->EnemyKilled();
    EXPECT_FLOAT_EQ(health->healthLeft, 50.f + c.healed) << c.level;
    EXPECT_EQ(gameplay->enemiesKilled(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  }
}

TEST_F(LevelFlow, HealthDisplayGlowWarningAndDeath) {
  Play(1);
  // Zero health before the player has control does not kill.
  hud->UpdateHealthBar(0.f);
  EXPECT_TRUE(Active("GlowImage"));
  EXPECT_TRUE(GameConstants::isShowingWarning);
  TakeControl();
  hud->UpdateHealthBar(0.2001f);
  EXPECT_FALSE(Active("GlowImage"));
  EXPECT_FALSE(GameConstants::isShowingWarning);
  hud->UpdateHealthBar(0.2f);
  EXPECT_TRUE(Active("GlowImage"));
  EXPECT_TRUE(GameConstants::isShowingWarning);
  EXPECT_FLOAT_EQ(hud->healthBarFiller->fillAmount, 0.2f);

  Health()->ApplyDamage(1000.f);  // the robot is destroyed
  EXPECT_EQ(GameConstants::reasonOfFailure, 1);
  EXPECT_FALSE(GameConstants::isShowingWarning);
  EXPECT_FALSE(Active("Robot0"));
  EXPECT_TRUE(Active("RobotDeathScene0"));
  w.Seconds(5.9);
  EXPECT_FALSE(Active("LevelFailDialogue"));
  w.Seconds(0.2);
  EXPECT_TRUE(Active("LevelFailDialogue"));
  EXPECT_EQ(GameConstants::levelFailCount, 1);
  EXPECT_FALSE(Active("WatchVideoToUnlock"));  // first failure: no offer
  w.Seconds(2.1);
  EXPECT_TRUE(Active("RobotDestroyed"));
  // The level has ended: a completion now changes nothing.
  int coins = PlayerPrefs::GetInt("coins");
  hud->ShowLevelCompleteDialogue();
  EXPECT_FALSE(Active("LevelCompleteDialogue"));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins);
}

TEST_F(LevelFlow, UnlockOfferOnEvenFailuresOfTheHighestLevel) {
  struct Case {
    int failuresBefore, level, unlocked;
    bool offered;
  };
  for (Case c :
       {Case{1, 4, 4, true}, Case{2, 4, 4, false}, Case{1, 3, 4, false}, Case{1, 10, 10, false}}) {
    Play(c.level, c.unlocked);
    GameConstants::levelFailCount = c.failuresBefore;
    hud->ShowLevelFailDialogue();
    EXPECT_EQ(Active("WatchVideoToUnlock"), c.offered) << c.failuresBefore << " " << c.level;
  }
}

TEST_F(LevelFlow, TheUnlockOfferTakesOnlyTheRewardOfItsOwnVideo) {
  // The reward the platform pays (after the video of whichever screen asked for it).
  struct Case {
    const char* what;
    bool pressed, dialogStillOpen;
    int unlockedAfter;
  } cases[] = {
      {"offer pressed, video watched", true, true, 5},
      {"a reward nobody on this dialog asked for", false, true, 4},
      {"offer pressed, dialog gone before the reward", true, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(4, 4);
    if (!AdsPlugin::Instance()) BuildAdsService();  // it lives on across the loads
    AdsPlugin* ads = AdsPlugin::Instance();
    ASSERT_NE(ads, nullptr);
    ads->initiliazePlugin(true);
    GameConstants::levelFailCount = 1;
    hud->ShowLevelFailDialogue();
    ASSERT_TRUE(Active("WatchVideoToUnlock"));
    if (c.pressed) Click("Canvas/GpUiManager/LevelFailDialogue/Box/WatchVideoToUnlock");
    if (!c.dialogStillOpen) GameObject::Find("LevelFailDialogue")->SetActive(false);
    ads->HandleRewardBasedVideoRewarded(1.0, "reward");
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), c.unlockedAfter);
    EXPECT_EQ(GameConstants::currentLevel, c.unlockedAfter == 5 ? 5 : 4);
    // Paid once: a second reward changes nothing more.
    ads->HandleRewardBasedVideoRewarded(1.0, "reward");
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), c.unlockedAfter);
    w.Frame();  // the reload that Next asked for
  }
}

// The three ways a level's end unlocks the next: completing it, the tutorial's end, and the
// unlock video of the level-fail dialog. Each unlocks only from the highest open level; below
// it, on a contract level (above 10) and on a locked level played through a video nothing moves.
TEST_F(LevelFlow, CompletionUnlocksOnlyTheHighestLevelBelowTen) {
  struct Case {
    int level, unlocked, after;
  };
  for (Case c : {Case{3, 3, 4}, Case{2, 4, 4}, Case{10, 10, 10}, Case{4, 6, 6}, Case{9, 9, 10},
                 Case{9, 10, 10}, Case{11, 10, 10}, Case{12, 12, 12}, Case{7, 3, 3}}) {
    Play(c.level, c.unlocked);
    int coins = PlayerPrefs::GetInt("coins");
    hud->ShowLevelCompleteDialogue();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), c.after) << c.level << " " << c.unlocked;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins + 50);
  }
}

TEST_F(LevelFlow, TheTutorialsEndUnlocksOnlyFromTheHighestLevel) {
  struct Case {
    int level, unlocked, after;
  };
  // The tutorial's own unlock has no cap at 10.
  for (Case c : {Case{0, 0, 1}, Case{0, 2, 2}, Case{1, 0, 0}, Case{10, 10, 11}, Case{3, 4, 4}}) {
    Play(c.level, c.unlocked);
    int coins = PlayerPrefs::GetInt("coins");
    hud->TutuorialEnd();
    EXPECT_TRUE(Active("TutorialEndDialogue"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), c.after) << c.level << " " << c.unlocked;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins + 50);
  }
}

TEST_F(LevelFlow, TheUnlockVideoUnlocksOnlyFromTheHighestLevelBelowTen) {
  struct Case {
    int level, unlocked, after;
  };
  for (Case c : {Case{4, 4, 5}, Case{3, 4, 4}, Case{2, 4, 4}, Case{9, 9, 10}, Case{10, 10, 10},
                 Case{11, 10, 10}, Case{5, 3, 3}}) {
    Play(c.level, c.unlocked);
    hud->ShowLevelFailDialogue();
    GameObject::Find("LevelFailDialogue")->GetComponent<LevelEndHandler>()->VideoCompleted();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked"), c.after) << c.level << " " << c.unlocked;
    // And then on as Next goes: the level selection, the next level chosen.
    w.Frames(2);
    EXPECT_TRUE(Active("LevelSelection")) << c.level;
    EXPECT_EQ(GameConstants::currentLevel,
              c.level == GameConstants::TotalLevels ? c.level : c.level + 1);
  }
}

TEST_F(LevelFlow, LowHealthBeepOncePerEpisode) {
  Play(1);
  TakeControl();
  gameplay->ShowWarning();
  EXPECT_TRUE(GameConstants::isShowingWarning);
  gameplay->ShowWarning();  // a second warning while the first runs changes nothing
  w.Seconds(10.1);
  EXPECT_TRUE(GameConstants::isShowingWarning);  // the beep stopped; the episode goes on
  gameplay->CancelWarning();
  EXPECT_FALSE(GameConstants::isShowingWarning);
}

TEST_F(LevelFlow, WarningBoxKeepsItsFirstTimer) {
  Play(1);
  hud->ShowWarningDialogue("Out of range");
  w.Seconds(2.0);
  hud->ShowWarningDialogue("Enemy ahead");
  EXPECT_EQ(hud->warningText->text, "Enemy ahead");
  w.Seconds(1.1);
  EXPECT_FALSE(Active("WarningDialogue"));
}

TEST_F(LevelFlow, PauseFreezesAndResumeRestores) {
  Play(1);
  TakeControl();
  Click("Canvas/GpUiManager/Pause");
  EXPECT_FLOAT_EQ(Time::timeScale, 0.00001f);
  EXPECT_TRUE(Active("PauseDialogue"));
  EXPECT_FALSE(Active("Map"));
  hud->UpdateHealthBar(0.f);  // paused: no death
  EXPECT_EQ(GameConstants::reasonOfFailure, 0);
  double t = Time::time;
  w.Seconds(5);
  EXPECT_LT(Time::time - t, 0.001);
  Click("Canvas/GpUiManager/PauseDialogue/Box/Resume");
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(Active("PauseDialogue"));
  EXPECT_TRUE(Active("RobotControls"));
  EXPECT_FALSE(hud->gamePaused());
}

// Next, Restart and Home, and what each reload of "GamePlay" opens.
TEST_F(LevelFlow, LeavingALevel) {
  struct Case {
    const char* button;
    bool videoLevel;
    int level;
    const char* opens;
    int levelAfter;
  };
  const Case cases[] = {
      {"LevelCompleteDialogue/Box/Next", false, 3, "LevelSelection", 4},
      {"LevelCompleteDialogue/Box/Next", false, 10, "LevelSelection", 10},
      {"LevelCompleteDialogue/Box/Next", true, 3, "MainMenu", 4},
      {"LevelCompleteDialogue/Box/Restart", false, 3, "Environment", 3},
      {"LevelCompleteDialogue/Box/Home", false, 3, "MainMenu", 3},
      {"PauseDialogue/Box/Restart", false, 5, "Environment", 5},
      {"PauseDialogue/Box/Home", false, 5, "MainMenu", 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.button);
    Play(c.level);
    GameConstants::isWatchVideoLevel = c.videoLevel;
    std::string dialog = std::string(c.button).substr(0, std::string(c.button).find('/'));
    hud->transform().Find(dialog)->gameObject()->SetActive(true);
    Time::timeScale = 0.3f;
    Click("Canvas/GpUiManager/" + std::string(c.button));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(Active("DummyLoading"));
    w.Frames(2);  // the reload, then the new scene's first frame
    EXPECT_TRUE(Active(c.opens));
    EXPECT_EQ(GameConstants::currentLevel, c.levelAfter);
    EXPECT_FALSE(GameConstants::isWatchVideoLevel);
  }
}

TEST_F(LevelFlow, MinimapFollowsThePlayedRobotWithTheControls) {
  Play(1);
  TakeControl();
  auto* map = GameObject::Find("Map")->GetComponent<Minimap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->followed(), gameplay->robot());
  auto* robot = gameplay->robot();
  robot->transform().SetRotation(math::Euler(0, 90, 0));  // facing +X
  Vector3 ahead = robot->transform().position() + Vector3(10, 0, 0);
  Vector3 farAway = robot->transform().position() + Vector3(500, 0, 0);
  Rect rect = map->GetComponent<RectTransform>()->screenRect();
  Vector2 at, edge;
  ASSERT_TRUE(map->MapPoint(ahead, rect, at));
  EXPECT_NEAR(at.x, rect.center().x, 0.5f);  // straight ahead is straight up the map
  EXPECT_GT(std::fabs(at.y - rect.center().y), 1.f);
  EXPECT_FALSE(map->MapPoint(farAway, rect, edge));
  // The rescue's pick-up point shows on the map once the level's content is on.
  bool pickUpShown = false;
  for (MinimapMarker* m : MinimapMarker::live())
    pickUpShown |= m->gameObject()->name == "PickingPosition";
  EXPECT_TRUE(pickUpShown);
  hud->HideControls();
  EXPECT_FALSE(Active("Map"));
}

TEST_F(LevelFlow, RocketButtonReloadIndicator) {
  Play(3);
  TakeControl();
  Button* rocket = hud->rocketLauncherButton.get();
  Image* indicator = rocket->transform().GetChild(0)->gameObject()->GetComponent<Image>();
  hud->setRocketLauncherButton(false);  // a rocket has just gone
  EXPECT_FALSE(rocket->interactable);
  EXPECT_TRUE(indicator->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(indicator->fillAmount, 0.f);
  w.Seconds(1.95);
  EXPECT_FLOAT_EQ(indicator->fillAmount, 0.f);
  w.Seconds(0.1);  // 2 s: the first tenth
  EXPECT_NEAR(indicator->fillAmount, 0.1f, 1e-4f);
  w.Seconds(7.0);  // 9 s
  EXPECT_NEAR(indicator->fillAmount, 0.8f, 1e-4f);
  hud->setRocketLauncherButton(true);  // re-armed at 10 s
  EXPECT_TRUE(rocket->interactable);
  EXPECT_FLOAT_EQ(indicator->fillAmount, 0.f);
  hud->setRocketLauncherButton(true);  // the same state again hides the indicator
  EXPECT_FALSE(indicator->gameObject()->activeSelf());
}

TEST_F(LevelFlow, ARobotThatFliesInFastIsPutAtThePickUpPointStandingStill) {
  Play(6);
  TakeControl();
  GameObject* robot = gameplay->robot();
  auto* body = robot->GetComponent<Rigidbody>();
  Click("Canvas/GpUiManager/Fly");
  w.Seconds(1.0);
  body->SetVelocity({8.f, 0.f, 3.f});  // racing over the roof as it reaches the person
  gameplay->OnPickingPosition();
  const Vector3 point = GameObject::Find("PickingPosition")->transform().position();
  EXPECT_EQ(body->velocity(), Vector3{0.f});
  w.Seconds(1.0);
  EXPECT_LT(math::Distance(robot->transform().position(), point), 0.5f)
      << "it stays on the roof beside the person";
}

TEST_F(LevelFlow, ControlSetsAndPickUpControls) {
  Play(1);
  TakeControl();
  std::vector<bool> fired;
  struct FireProbe : Behaviour {
    std::vector<bool>* out = nullptr;
    void OnFire(bool on) { out->push_back(on); }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<FireProbe>();
  probe->out = &fired;
  GpUiManager::OnFirePressed += GpUiManager::FirePressed(probe, &FireProbe::OnFire);
  auto* fire = GameObject::Find("Fire")->GetComponent<Button>();
  fire->PointerDown();
  w.Frames(3);  // held: no second report
  fire->PointerUp();
  EXPECT_EQ(fired, (std::vector<bool>{true, false}));
  GpUiManager::OnFirePressed -= GpUiManager::FirePressed(probe, &FireProbe::OnFire);

  gameplay->OnPickingPosition();  // the robot reached a person
  EXPECT_FALSE(Active("Joystick"));
  EXPECT_TRUE(Active("PickUp"));
  Click("Canvas/GpUiManager/PickUp");
  EXPECT_FALSE(Active("PickUp"));    // hidden at once
  EXPECT_FALSE(Active("Joystick"));  // back only with the person in hand
  gameplay->HasPickedUpPerson();
  EXPECT_TRUE(Active("Joystick"));

  GameConstants::isCarFlying = true;
  hud->ShowControls();
  EXPECT_TRUE(Active("FlyingControls"));
  EXPECT_FALSE(Active("RobotControls"));
}

// A balance stored near the top of its range: the level's 50 coins stop at the largest balance.
TEST_F(LevelFlow, LevelCompleteCoinsNeverOverflowTheBalance) {
  const int kMax = std::numeric_limits<int>::max();
  const std::pair<int, int> rows[] = {{kMax - 51, kMax - 1}, {kMax - 50, kMax}, {kMax, kMax}};
  for (bool tutorial : {false, true})
    for (auto [stored, after] : rows) {
      SCOPED_TRACE(std::to_string(stored) + (tutorial ? " tutorial" : " level 3"));
      Play(tutorial ? 0 : 3, 3);
      PlayerPrefs::SetInt("coins", stored);
      if (tutorial)
        hud->TutuorialEnd();
      else
        hud->ShowLevelCompleteDialogue();
      EXPECT_EQ(PlayerPrefs::GetInt("coins"), after);
      EXPECT_EQ((tutorial ? hud->coinText2 : hud->coinText)->text, std::to_string(after));
    }
}
