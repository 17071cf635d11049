#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/frontend/KeyBindingsPanel.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MenuKeyboard.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/scenes/FrontEndScreens.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// The real "GamePlay" scene, opened on the main menu or the level selection.
class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameScenes(); }
  void Open(bool levelSelection) {
    GameConstants::TakeToSs = levelSelection;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frames(2);
  }
  static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  static Button* ButtonAt(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  static bool Locked(int level) {
    return Active("Canvas/LevelSelection/SimpleLevels/LevelCards/Level" + std::to_string(level) +
                  "/Lock");
  }
  bool Loading() { return SceneManager::GetActiveScene().name() == kGamePlayScene; }
  test::TestWorld w;
};
}  // namespace

TEST_F(FrontEnd, MainMenuLevelFloorAndRateUsCadence) {
  struct Row {
    int storedLevels, storedRateIt, rateUs;
    int levelsAfter, rateItAfter;
    bool dialog;
  } rows[] = {
      {-1, -1, 0, 2, 2, false},  // fresh install
      {1, 2, 0, 2, 3, false},
      {7, 3, 0, 7, 4, true},
      {2, 6, 0, 2, 7, true},
      {5, 9, 1, 5, 10, false},  // "RateUs" set: never again, the count goes on
      // At the top of its range the count stops instead of wrapping round.
      {5, 2147483646, 0, 5, 2147483647, true},
      {5, 2147483647, 0, 5, 2147483647, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.storedRateIt);
    PlayerPrefs::store() = SettingsStore{};
    if (r.storedLevels >= 0) PlayerPrefs::SetInt("LevelsUnlocked", r.storedLevels);
    if (r.storedRateIt >= 0) PlayerPrefs::SetInt("RateIt", r.storedRateIt);
    PlayerPrefs::SetInt("RateUs", r.rateUs);
    Open(false);
    EXPECT_TRUE(Active("Canvas/MainMenu"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked", 0), r.levelsAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("RateIt", 0), r.rateItAfter);
    EXPECT_EQ(Active("Canvas/RateUsDialogue"), r.dialog);
  }
}

// The exit dialog over the menu: No closes it and the run goes on; Yes ends the run.
TEST_F(FrontEnd, TheMenusExitDialogNoClosesAndYesQuits) {
  Open(false);
  auto* menu = Find("Canvas/MainMenu")->GetComponent<MainMenuHandler>();
  ASSERT_NE(menu, nullptr);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Input::SetKey(Key::Escape, true);  // the back key
    w.Frame();
    Input::SetKey(Key::Escape, false);
    w.Frame();
    ASSERT_TRUE(Active("Canvas/Exit"));
    if (yes)
      menu->yes();
    else
      menu->no();
    EXPECT_EQ(Application::isQuitting(), yes);
    EXPECT_EQ(Active("Canvas/Exit"), yes);
  }
}

TEST_F(FrontEnd, LockMarkersFollowLevelsUnlocked) {
  for (int unlocked : {2, 4, 10}) {
    SCOPED_TRACE(unlocked);
    PlayerPrefs::SetInt("LevelsUnlocked", unlocked);
    Open(true);
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(Locked(level), level > unlocked) << level;
    // The contract cards carry no locks.
    EXPECT_EQ(Find("Canvas/LevelSelection/Contracts/ContractCards/Level11/Lock"), nullptr);
  }
}

TEST_F(FrontEnd, CardPressesDrawARobotAndStartOnlyOpenLevels) {
  PlayerPrefs::SetInt("LevelsUnlocked", 4);
  Open(true);
  auto* script = Find("Canvas/LevelSelection")->GetComponent<LevelSelectionScript>();
  PlayerPrefs::SetInt("Active", 99);
  script->LevelCardClicked(5);
  EXPECT_NE(PlayerPrefs::GetInt("Active", 99), 99) << "drawn even for a locked card";
  EXPECT_GE(PlayerPrefs::GetInt("Active", 99), 0);
  EXPECT_LE(PlayerPrefs::GetInt("Active", 99), 3);
  EXPECT_FALSE(GameConstants::PlayLevel);
  EXPECT_TRUE(Active("Canvas/LevelSelection"));

  script->LevelCardClicked(11);  // a contract level is never refused
  EXPECT_TRUE(GameConstants::PlayLevel);
  EXPECT_EQ(GameConstants::currentLevel, 11);
  EXPECT_FALSE(GameConstants::isWatchVideoLevel);
  EXPECT_FALSE(Active("Canvas/LevelSelection"));
}

TEST_F(FrontEnd, SelectedRobotPlaysInPlaceOfTheDraw) {
  PlayerPrefs::SetInt("robot2", 1);
  PlayerPrefs::SetInt("SelectedRobot", 2);
  Open(true);
  auto* script = Find("Canvas/LevelSelection")->GetComponent<LevelSelectionScript>();
  for (int i = 0; i < 8; ++i) {
    script->LevelCardClicked(9);  // locked: the screen stays
    EXPECT_EQ(PlayerPrefs::GetInt("Active", -1), 2);
  }
  PlayerPrefs::SetInt("robot2", 0);  // no longer owned: back to the draw
  EXPECT_EQ(RobotSelectionHandler::ChosenGameplayRobot(), -1);
}

TEST_F(FrontEnd, ContractsPageAndBack) {
  Open(true);
  ButtonAt("Canvas/LevelSelection/SimpleLevels/ContractsButton")->Click();
  EXPECT_FALSE(Active("Canvas/LevelSelection/SimpleLevels"));
  EXPECT_TRUE(Active("Canvas/LevelSelection/Contracts/ContractCards/Level20"));
  ButtonAt("Canvas/LevelSelection/Contracts/BackToLevels")->Click();
  EXPECT_TRUE(Active("Canvas/LevelSelection/SimpleLevels"));
  ButtonAt("Canvas/LevelSelection/Back")->Click();
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_FALSE(Active("Canvas/LevelSelection"));
}

namespace {
// The robot selection, opened from the main menu's garage button.
class Garage : public FrontEnd {
 protected:
  void OpenGarage(int coins, bool firstVisit = false) {
    PlayerPrefs::SetInt("coins", coins);
    if (!firstVisit) PlayerPrefs::SetInt("RobotSelectionFirstTime", 1);
    Open(false);
    ButtonAt("Canvas/MainMenu/Buttons/Garage")->Click();
    handler = Find("Canvas/RobotSelection")->GetComponent<RobotSelectionHandler>();
  }
  void Tap(const std::string& path) {
    auto* b = ButtonAt("Canvas/RobotSelection/" + path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->isActiveAndEnabled()) << path;
    ASSERT_TRUE(b->interactable) << path;
    b->Click();
  }
  void ToRobot(int n) {
    for (int i = 0; i < n; ++i) Tap("RightArrow");
  }
  std::string CoinsText() {
    return Find("Canvas/RobotSelection/Coins/CoinsText")->GetComponent<Text>()->text;
  }
  RobotSelectionHandler* handler = nullptr;
};
}  // namespace

TEST_F(Garage, BuyWithTheExactPriceAndOneShort) {
  struct Row {
    int coins;
    bool bought;
    int coinsAfter;
  } rows[] = {{300, true, 0}, {299, false, 299}, {1000, true, 700}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.coins);
    PlayerPrefs::SetInt("robot2", 0);
    OpenGarage(r.coins);
    ToRobot(2);  // Bulwark, 300 coins
    EXPECT_EQ(Find("Canvas/RobotSelection/Stats/Cost")->GetComponent<Text>()->text, "300");
    Tap("Actions/Buy");
    EXPECT_TRUE(Active("Canvas/RobotSelection/ConfirmationDialogue"));
    Tap("ConfirmationDialogue/Box/Yes");
    EXPECT_FALSE(Active("Canvas/RobotSelection/ConfirmationDialogue"));
    EXPECT_EQ(PlayerPrefs::GetInt("robot2", 0), r.bought ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), r.coinsAfter);
    EXPECT_EQ(CoinsText(), std::to_string(r.coinsAfter));
    EXPECT_EQ(Active("Canvas/RobotSelection/PurchaseSuccessfulDialogue"), r.bought);
    EXPECT_EQ(Active("Canvas/RobotSelection/NotEnoughCoinsDialogue"), !r.bought);
    EXPECT_EQ(Active("Canvas/RobotSelection/Actions/Select"), r.bought);
    EXPECT_EQ(Active("Canvas/RobotSelection/Actions/Buy"), !r.bought);
  }
}

TEST_F(Garage, ArrowsBrowseAndTheScreenStartsAtRobotZero) {
  PlayerPrefs::SetInt("robot3", 1);
  OpenGarage(0);
  EXPECT_FALSE(Active("Canvas/RobotSelection/LeftArrow"));
  EXPECT_TRUE(Active("Canvas/RobotSelection/RightArrow"));
  ToRobot(3);
  EXPECT_TRUE(Active("Canvas/RobotSelection/Robots/RobotPicture3"));
  EXPECT_FALSE(Active("Canvas/RobotSelection/Robots/RobotPicture0"));
  EXPECT_TRUE(Active("Canvas/RobotSelection/Actions/Select")) << "robot 3 is owned";
  EXPECT_TRUE(Active("Canvas/RobotSelection/Actions/SelectedMarker"));
  ToRobot(1);
  EXPECT_FALSE(Active("Canvas/RobotSelection/RightArrow"));
  EXPECT_TRUE(Active("Canvas/RobotSelection/LeftArrow"));
  handler->gameObject()->SetActive(false);
  handler->gameObject()->SetActive(true);
  EXPECT_EQ(handler->shownRobot(), 0);
  EXPECT_TRUE(Active("Canvas/RobotSelection/Robots/RobotPicture0"));
}

TEST_F(Garage, GuidedFirstPurchaseCostsNothingAndRunsOnce) {
  OpenGarage(40, /*firstVisit=*/true);
  EXPECT_TRUE(handler->showingTutorial());
  EXPECT_EQ(PlayerPrefs::GetInt("RobotSelectionFirstTime", 0), 1);
  EXPECT_TRUE(Active("Canvas/RobotSelection/Actions/Buy"))
      << "robot 0 offered for sale though owned";
  EXPECT_FALSE(Active("Canvas/RobotSelection/Actions/Select"));
  for (const char* locked : {"Back", "RightArrow", "Actions/WatchVideo"})
    EXPECT_FALSE(ButtonAt(std::string("Canvas/RobotSelection/") + locked)->interactable) << locked;
  Tap("Actions/Buy");
  EXPECT_FALSE(ButtonAt("Canvas/RobotSelection/ConfirmationDialogue/Box/No")->interactable);
  Tap("ConfirmationDialogue/Box/Yes");
  Tap("PurchaseSuccessfulDialogue/Box/Ok");
  EXPECT_FALSE(handler->showingTutorial());
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 40);
  EXPECT_TRUE(Active("Canvas/RobotSelection/Actions/Select"));
  EXPECT_TRUE(ButtonAt("Canvas/RobotSelection/Back")->interactable);
  handler->gameObject()->SetActive(false);
  handler->gameObject()->SetActive(true);
  EXPECT_FALSE(handler->showingTutorial());
}

TEST_F(Garage, SelectStoresTheRobotThatPlays) {
  PlayerPrefs::SetInt("robot4", 1);
  GameConstants::currentLevel = 3;
  OpenGarage(0);
  ToRobot(4);
  Tap("Actions/Select");
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedRobot", -1), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Active", -1), 3) << "robot 4 takes the field as gameplay robot 3";
  EXPECT_TRUE(GameConstants::PlayLevel);
  w.Frame();
  w.Frame();
  EXPECT_TRUE(Active("LevelHandler")) << "the gameplay opened";
}

namespace {
void Key1(test::TestWorld& w, Key k) {
  Input::SetKey(k, true);
  w.Frame();
  Input::SetKey(k, false);
  w.Frame();
}

std::string FocusName(const MenuKeyboard* keys) {
  Component* c = keys->focusedControl();
  return c ? c->gameObject()->name : "(nothing)";
}
}  // namespace

// Keyboard: the focus starts on the menu's primary button, Tab and the arrows move it over the
// topmost screen's controls, Return presses it, left and right change a slider; an open dialog
// keeps the focus to itself and hands it back to the button it covered when it closes.
TEST_F(FrontEnd, KeyboardDrivesTheMenus) {
  PlayerPrefs::SetInt("RateUs", 1);
  Open(false);
  auto* keys = Find("MenuKeyboard")->GetComponent<MenuKeyboard>();
  EXPECT_EQ(FocusName(keys), "Play") << "before any key";
  EXPECT_TRUE(Active("FocusRing"));
  EXPECT_GT(Find("Canvas/MainMenu/Buttons/Play")->GetComponent<RectTransform>()->highlightScale,
            1.f);
  Key1(w, Key::Tab);
  Key1(w, Key::Tab);
  EXPECT_EQ(FocusName(keys), "Settings");
  EXPECT_EQ(Find("Canvas/MainMenu/Buttons/Play")->GetComponent<RectTransform>()->highlightScale,
            1.f)
      << "only the focused control stands out";
  Key1(w, Key::Return);
  ASSERT_TRUE(Active("Canvas/SettingsDialogue"));
  for (Button* b : MenuKeyboard::FocusableButtons())
    EXPECT_NE(b->gameObject()->path().find("SettingsDialogue"), std::string::npos)
        << b->gameObject()->path();
  EXPECT_EQ(FocusName(keys), "MusicSlider") << "the dialog's first control";
  auto* music = Find("Canvas/SettingsDialogue/Box/MusicSlider")->GetComponent<Slider>();
  const float volume = music->value();
  Key1(w, Key::Right);
  EXPECT_NEAR(music->value(), volume + 0.1f, 1e-4f);
  EXPECT_EQ(FocusName(keys), "MusicSlider") << "left and right belong to the slider";
  Key1(w, Key::Down);
  EXPECT_EQ(FocusName(keys), "SoundSlider");
  Key1(w, Key::Down);
  EXPECT_EQ(FocusName(keys), "Controls");
  Key1(w, Key::Down);
  Key1(w, Key::Right);
  EXPECT_EQ(FocusName(keys), "Back");
  Key1(w, Key::Space);
  EXPECT_FALSE(Active("Canvas/SettingsDialogue"));
  EXPECT_EQ(FocusName(keys), "Settings") << "back to the button the dialog covered";
  Key1(w, Key::Up);
  EXPECT_EQ(FocusName(keys), "Garage");
  Key1(w, Key::Down);
  Key1(w, Key::Down);
  Key1(w, Key::Down);  // from the last button of the column to the nearest of the corner's
  EXPECT_EQ(FocusName(keys), "MoreGames");
  Key1(w, Key::Tab);
  EXPECT_EQ(FocusName(keys), "PrivacyPolicy");
  Key1(w, Key::Tab);  // and round to the top
  EXPECT_EQ(FocusName(keys), "Play");
  Key1(w, Key::Return);
  EXPECT_TRUE(Active("Canvas/LevelSelection"));
  EXPECT_EQ(FocusName(keys), "Level2") << "the highest open level";
}

// A click hands the menus to the mouse: the ring goes, and the next key brings the focus back
// where the screen lands it, without moving it.
TEST_F(FrontEnd, TheMouseHidesTheFocusUntilTheNextKey) {
  PlayerPrefs::SetInt("RateUs", 1);
  Open(false);
  auto* keys = Find("MenuKeyboard")->GetComponent<MenuKeyboard>();
  Key1(w, Key::Down);
  ASSERT_EQ(FocusName(keys), "Garage");
  Input::SetMousePosition({5.f, 5.f});  // on the menu's backdrop, clear of every button
  Input::SetMouseButton(0, true);
  w.Frame();
  Input::SetMouseButton(0, false);
  w.Frame();
  EXPECT_EQ(keys->focusedControl(), nullptr);
  EXPECT_FALSE(Active("FocusRing"));
  Key1(w, Key::Down);
  EXPECT_EQ(FocusName(keys), "Play") << "shown where the menu lands it, not moved";
  EXPECT_TRUE(Active("FocusRing"));
  Key1(w, Key::Down);
  EXPECT_EQ(FocusName(keys), "Garage");
}

// The pad's left stick moves the focus like the D-pad: once when pushed, again after a pause
// while held, never while it rests inside its dead zone.
TEST_F(FrontEnd, TheLeftStickMovesTheFocus) {
  PlayerPrefs::SetInt("RateUs", 1);
  Open(false);
  auto* keys = Find("MenuKeyboard")->GetComponent<MenuKeyboard>();
  Input::SetGamepadConnected(true);
  Input::SetPadAxis(PadAxis::LeftY, 0.25f);  // a resting stick, down a little
  w.Frames(5);
  EXPECT_EQ(FocusName(keys), "Play");
  Input::SetPadAxis(PadAxis::LeftY, 0.9f);  // pushed down (the pad reports down as positive)
  w.Frame();
  EXPECT_EQ(FocusName(keys), "Garage");
  w.Frames(10);  // held, under the repeat delay
  EXPECT_EQ(FocusName(keys), "Garage");
  w.Frames(30);  // held past it: one more step, then more
  EXPECT_NE(FocusName(keys), "Garage");
  Input::SetPadAxis(PadAxis::LeftY, 0.f);
  Input::SetGamepadConnected(false);
}

TEST_F(FrontEnd, ObjectiveDialogStaysHiddenUnderTheLevelSelection) {
  Open(true);
  auto* objective = GameObject::Create("ObjectiveDialogue");
  GameManager* flow = Find("GameManager")->GetComponent<GameManager>();
  ConnectFrontEndToHud(flow, objective);
  objective->SetActive(true);
  w.Frame();
  EXPECT_FALSE(objective->activeSelf());
}

// The settings' controls panel: a selected row takes the next key; a listed action's key swaps,
// anything else's is refused; Escape, a pad button or the row again cancels; reset restores.
TEST_F(FrontEnd, ControlsPanelRebindsFromTheSettings) {
  PlayerPrefs::SetInt("RateUs", 1);
  Open(false);
  ButtonAt("Canvas/MainMenu/Buttons/Settings")->Click();
  ASSERT_NE(ButtonAt("Canvas/SettingsDialogue/Box/Controls"), nullptr);
  ButtonAt("Canvas/SettingsDialogue/Box/Controls")->Click();
  ASSERT_TRUE(Active("Canvas/KeyBindingsDialogue"));
  auto* panel = Find("Canvas/KeyBindingsDialogue")->GetComponent<KeyBindingsPanel>();
  auto key = [](const std::string& action) {
    return Find("Canvas/KeyBindingsDialogue/Box/Row_" + action + "/KeyCap/Key")
        ->GetComponent<Text>()
        ->text;
  };
  auto message = [] {
    return Find("Canvas/KeyBindingsDialogue/Box/Message")->GetComponent<Text>()->text;
  };
  auto row = [](const std::string& action) {
    ButtonAt("Canvas/KeyBindingsDialogue/Box/Row_" + action)->Click();
  };
  EXPECT_EQ(key("fly"), "Z");
  EXPECT_EQ(key("forward"), "W");
  EXPECT_EQ(key("pause"), "Tab");

  row("fly");
  EXPECT_EQ(panel->capturing(), "fly");
  EXPECT_EQ(key("fly"), "...");
  Key1(w, Key::M);
  EXPECT_EQ(panel->capturing(), "");
  EXPECT_EQ(key("fly"), "M");
  EXPECT_EQ(message(), "Fly is now M.");
  EXPECT_EQ(PlayerPrefs::GetString("KeyBindings"), R"({"fly":{"key":"M"}})");

  row("fly");
  Key1(w, Key::F);
  EXPECT_EQ(key("fly"), "F");
  EXPECT_EQ(key("fire"), "M");
  EXPECT_EQ(message(), "Fly is now F; Fire takes M.");

  row("fly");
  Key1(w, Key::H);
  EXPECT_EQ(key("fly"), "F");
  EXPECT_EQ(message(), "H already does Dance: choose another key.");

  // Escape cancels the capture and only that: it does not ask to quit as well.
  row("fly");
  Key1(w, Key::Escape);
  EXPECT_EQ(panel->capturing(), "");
  EXPECT_EQ(key("fly"), "F");
  EXPECT_FALSE(Active("Canvas/Exit"));
  // A pad button, or the row again, cancels too.
  row("fire");
  Input::SetPadButton(PadButton::B, true);
  w.Frame();
  Input::SetPadButton(PadButton::B, false);
  EXPECT_EQ(panel->capturing(), "");
  row("fire");
  row("fire");
  EXPECT_EQ(panel->capturing(), "");
  Key1(w, Key::G);
  EXPECT_EQ(key("fire"), "M") << "a key after the cancel changes nothing";

  ButtonAt("Canvas/KeyBindingsDialogue/Box/Reset")->Click();
  EXPECT_EQ(key("fly"), "Z");
  EXPECT_EQ(key("fire"), "F");
  EXPECT_EQ(PlayerPrefs::GetString("KeyBindings"), "{}");

  // Without a capture the back key goes back: the panel closes to the settings, the settings to
  // the menu, and there it asks to quit.
  Key1(w, Key::Escape);
  EXPECT_FALSE(Active("Canvas/KeyBindingsDialogue"));
  EXPECT_TRUE(Active("Canvas/SettingsDialogue"));
  EXPECT_FALSE(Active("Canvas/Exit"));
  Key1(w, Key::Escape);
  EXPECT_FALSE(Active("Canvas/SettingsDialogue"));
  EXPECT_FALSE(Active("Canvas/Exit"));
  Key1(w, Key::Escape);
  EXPECT_TRUE(Active("Canvas/Exit"));
}

TEST_F(Garage, CoinsForAVideoNeverOverflowTheBalance) {
  const int kMax = std::numeric_limits<int>::max();
  const std::pair<int, int> rows[] = {
      {kMax - 101, kMax - 1}, {kMax - 100, kMax}, {kMax - 99, kMax}};
  for (auto [stored, after] : rows) {
    OpenGarage(stored);
    handler->AddCoinsForWatchVideo();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), after) << stored;
    EXPECT_EQ(CoinsText(), std::to_string(after));
  }
}
