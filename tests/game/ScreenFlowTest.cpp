/*
 * Sets run flags in GameConstants or stored values in PlayerPrefs, loads a scene into a test
 * world, and checks which objects are active and what state is left behind. Most of the tests
 * follow one order: register the scenes, write the state, load or start, run a frame or two, then
 * look. The state has to be in place before the load, because opening the scene is what reads it.
 * Tests that loop over cases build a new world for each case beside the fixture's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

using namespace mc;

namespace {
// "GamePlay" loaded into a fresh world, with whatever run state the test set before.
class ScreenFlow : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameScenes(); }
  void OpenGamePlay() {
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
  }
  // A path that finds nothing counts as inactive, so a false answer does not tell a missing object
  // from a hidden one.
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  test::EngineTestWorld w;
};
}  // namespace

// What each user action leaves in the run state, and what the next start of "GamePlay" opens.
TEST_F(ScreenFlow, OpenRequestTable) {
  struct Row {
    const char* action;
    bool playLevel, takeToSs, takeToMm;
    const char* opens;
  };
  // The rows fix an order of precedence: takeToSs beats takeToMm, which beats playLevel, and with
  // none set the main menu opens. With all three true LevelSelection opens; with only playLevel
  // and takeToMm true it is MainMenu.
  const Row rows[] = {
      {"first start", false, false, false, "MainMenu"},
      {"level card pressed", true, false, false, "Environment"},
      {"level started through a video", true, false, false, "Environment"},
      {"robot-selection Select", true, false, false, "Environment"},
      {"level-end Next", true, true, false, "LevelSelection"},
      {"level-end Next after a video level", false, false, true, "MainMenu"},
      {"Restart", true, false, false, "Environment"},
      {"Home (PlayLevel cleared at level start)", false, false, false, "MainMenu"},
      {"level selection and menu both asked", true, true, true, "LevelSelection"},
      {"menu asked while a level is requested", true, false, true, "MainMenu"},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.action);
    test::EngineTestWorld fresh;
    RegisterGameScenes();
    GameConstants::PlayLevel = r.playLevel;
    GameConstants::TakeToSs = r.takeToSs;
    GameConstants::takeToMm = r.takeToMm;
    Time::timeScale = 0.3f;  // a level that ended in slow motion
    fresh.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    fresh.Frame();
    for (const char* group : {"MainMenu", "LevelSelection", "Environment"})
      EXPECT_EQ(Active(group), std::string(group) == r.opens) << group;
    EXPECT_FALSE(GameConstants::TakeToSs);
    EXPECT_FALSE(GameConstants::takeToMm);
    // PlayLevel is checked only where something other than the menu opened. The last row reaches
    // MainMenu with the flag set, and what becomes of it there is left open.
    if (std::string(r.opens) != "MainMenu") {
      EXPECT_FALSE(GameConstants::PlayLevel);
    }
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  }
}

TEST_F(ScreenFlow, GameplayEnablesTheStoredRobotOnly) {
  struct Case {
    int stored;  // -1: absent
    const char* robot;
  };
  // Only indices 0 to 3 name a robot, so 9 falls back to Robot0 just as an absent value does.
  for (Case c : {Case{-1, "Robot0"}, Case{2, "Robot2"}, Case{3, "Robot3"}, Case{9, "Robot0"}}) {
    test::EngineTestWorld fresh;
    RegisterGameScenes();
    if (c.stored >= 0) PlayerPrefs::SetInt("Active", c.stored);
    GameConstants::PlayLevel = true;
    fresh.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    fresh.Frame();
    for (int i = 0; i < 4; ++i) {
      std::string name = "Robot" + std::to_string(i);
      EXPECT_EQ(Active(name), name == c.robot) << "stored " << c.stored << " " << name;
    }
    // The choice is also written back. Character 5 of "Robot2" is '2', which gives 2; for an
    // absent value or 9 the stored number must become 0, and the default of -1 would reveal a key
    // that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("Active", -1), c.robot[5] - '0');
    for (const char* g : {"Environment", "LevelHandler", "MainCamera", "NPC Manager", "GpUiManager",
                          "GamePlayManager", "Character"})
      EXPECT_TRUE(Active(g)) << g;
  }
}

TEST_F(ScreenFlow, ConsentAnswerInTheMainSceneOnlyStoresIt) {
  OpenGamePlay();
  EXPECT_TRUE(Active("Canvas/MainMenu/PrivacyButton"));
  EXPECT_FALSE(Active("Canvas/MainMenu/Background"));
  GameObject::Find("PrivacyButton")->GetComponent<Button>()->Click();
  ASSERT_TRUE(Active("TermsPanel"));
  auto* no = GameObject::Find("Canvas/MainMenu/TermsPanel/No");
  ASSERT_NE(no, nullptr);
  no->GetComponent<Button>()->Click();
  // The default of -1 tells a stored refusal, 0, from no answer at all.
  EXPECT_EQ(PlayerPrefs::GetInt("userConsent", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("TermsShown"), 1);
  // A second of running leaves time for a scene change, so still being in the same scene shows
  // that the answer started none.
  w.Seconds(1.0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), kGamePlayScene);
  EXPECT_FALSE(Active("TermsPanel"));
}

TEST_F(ScreenFlow, StoredConsentCountsAnyNonZeroValue) {
  // Another tool may have written 2: that is consent too.
  for (int stored : {0, 1, 2}) {
    test::EngineTestWorld fresh;
    RegisterGameScenes();
    PlayerPrefs::SetInt("TermsShown", 1);
    PlayerPrefs::SetInt("userConsent", stored);
    StartFromConsent();
    fresh.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), kSplashScene);
    EXPECT_TRUE(Log::Contains(std::string("initiliazePlugin with consent: ") +
                              (stored ? "True" : "False")));
  }
}

TEST_F(ScreenFlow, PrivacyNoticeNeedsExactlyOne) {
  // Unlike the consent value, where 2 counts as yes, here 2 stays on the privacy scene and only 1
  // moves on.
  for (int stored : {1, 2}) {
    test::EngineTestWorld fresh;
    RegisterGameScenes();
    PlayerPrefs::SetInt("privcy", stored);
    fresh.world.LoadSceneNow(SceneManager::BuildIndexOf(kPrivacyScene));
    fresh.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), stored == 1 ? kGamePlayScene : kPrivacyScene);
  }
}
