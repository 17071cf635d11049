// Every label of every screen stays inside its box and on the screen, on a 16:9 desktop window
// and on a 20:9 phone (held upright too), with the longest texts the game puts into them; and no
// two labels of a panel draw over each other when the panel shows everything it can.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/RewardedVideoAd.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlugin.h"
#include "game/flow/LevelModel.h"
#include "game/frontend/MenuKeyboard.h"
#include "game/scenes/GameScenes.h"
#include "game/state/AccessibilityOptions.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

using namespace mc;

namespace {

// A screen, and the player's interface size on it.
struct Resolution {
  int width, height;
  const char* name;
  int uiScalePercent;
};
constexpr Resolution kResolutions[] = {{1280, 720, "16:9 desktop", 100},
                                       {2400, 1080, "20:9 phone", 100},
                                       {1280, 720, "16:9 desktop, largest interface", 125},
                                       {2400, 1080, "20:9 phone, largest interface", 125},
                                       {1080, 2400, "20:9 phone held upright", 100},
                                       {720, 1280, "16:9 phone held upright", 100},
                                       {1080, 2400, "upright phone, largest interface", 125}};

void UseScreen(const Resolution& r) {
  Screen::SetSize(r.width, r.height);
  PlayerPrefs::SetInt(AccessibilityOptions::uiScaleKey, r.uiScalePercent);
  AccessibilityOptions::Apply();
}

struct LaidOut {
  Text* text;
  Rect box, ink;
  bool truncated;
};

// A label as it is drawn when its screen shows (whether or not it shows now).
bool Lay(Text* t, LaidOut& out) {
  UiLayout l;
  if (t->text.empty() || !RectTransform::LayoutOf(t->gameObject(), l)) return false;
  TextMesh mesh;
  if (!Fonts::Layout(*t, l.screen(), l.space.scale.y, mesh) || mesh.quads.empty()) return false;
  out = {t, l.screen(), mesh.InkBounds(), mesh.truncated};
  return true;
}

bool Inside(const Rect& inner, const Rect& outer) {
  const float slack = 1.f;  // a pixel of rounding
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float slack = 1.f;
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width &&
         a.y + slack < b.y + b.height && b.y + slack < a.y + a.height;
}

// Shown once `top` is: everything between them is switched on.
bool ShownUnder(GameObject* o, GameObject* top) {
  for (; o && o != top; o = o->parent())
    if (!o->activeSelf()) return false;
  return o == top;
}

std::vector<Text*> LabelsUnder(GameObject* root) {
  return root->GetComponentsInChildren<Text>(true);
}

std::vector<Text*> AllLabels() {
  std::vector<Text*> out;
  World::current().ForEachLoadedScene([&](Scene& s) {
    for (GameObject* root : s.GetRootGameObjects())
      for (Text* t : LabelsUnder(root)) out.push_back(t);
  });
  return out;
}

// "path: 'text' in [box] drawn at [ink]" for each label out of its box or off the screen.
std::vector<std::string> Overflows(const std::vector<Text*>& labels) {
  std::vector<std::string> found;
  Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  for (Text* t : labels) {
    LaidOut l;
    if (!Lay(t, l)) continue;
    if (!l.truncated && Inside(l.ink, l.box) && Inside(l.ink, screen)) continue;
    found.push_back(t->gameObject()->path() + ": '" + t->text + "'" +
                    (l.truncated ? " cut short" : "") + " box " + std::to_string(l.box.x) + "," +
                    std::to_string(l.box.y) + " " + std::to_string(l.box.width) + "x" +
                    std::to_string(l.box.height) + " ink " + std::to_string(l.ink.x) + "," +
                    std::to_string(l.ink.y) + " " + std::to_string(l.ink.width) + "x" +
                    std::to_string(l.ink.height));
  }
  return found;
}

class ScreenTextFit : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameScenes(); }
  void TearDown() override {
    RewardedVideoAd::Reset();
    Screen::SetSize(1280, 720);
  }
  void Open(const std::string& scene) {
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(scene));
    w.Frames(2);
  }
  static Text* Label(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  }
  // Finds inactive objects too, by path from a root of a loaded scene.
  static GameObject* Find(const std::string& path) {
    GameObject* found = nullptr;
    World::current().ForEachLoadedScene([&](Scene& s) {
      for (GameObject* root : s.GetRootGameObjects()) {
        if (found) return;
        if (root->name + "/" == path.substr(0, root->name.size() + 1)) {
          if (Transform* t = root->transform().Find(path.substr(root->name.size() + 1)))
            found = t->gameObject();
        } else if (root->name == path) {
          found = root;
        }
      }
    });
    return found;
  }
  // The longest texts the game writes into its labels while it runs.
  void LongestRunTimeTexts() {
    for (const char* coins : {"Canvas/GpUiManager/LevelCompleteDialogue/Box/CoinField/CoinText",
                              "Canvas/GpUiManager/TutorialEndDialogue/Box/CoinField2/CoinText2",
                              "Canvas/RobotSelection/Coins/CoinsText"})
      if (Text* t = Label(coins)) t->text = "9999999";
    if (Text* t = Label("Canvas/GpUiManager/KillCounter/CriminalCount")) t->text = "99/99";
    if (Text* t = Label("Canvas/GpUiManager/WarningDialogue/WarningText"))
      t->text = "Carry the wounded to the hospital before time runs out";
    // A subtitle runs to two lines.
    if (Text* t = Label("Canvas/GpUiManager/Subtitles/SubtitleLine/SubtitleText"))
      t->text = "Chief: Stay low, the sniper on the roof of the tower has seen the ambulance.";
  }
  // The rewarded video's countdown and its closing words, over whatever screen shows.
  void ShowRewardedVideo() {
    if (auto* ads = AdsPlugin::Instance()) {
      ads->initiliazePlugin(true);
      PlayerPrefs::SetInt("adnet.loadDelay", 0);
      ads->requestRewardedVideo("unit");
      w.Frames(2);
      ads->showRewardedVideo();
      w.Frames(2);
    }
  }

  // Switches on (or off again, in reverse) what a state of ControlStates shows.
  void ShowState(const std::vector<const char*>& state, bool on) {
    if (!on) {
      for (auto it = state.rbegin(); it != state.rend(); ++it) Find(*it)->SetActive(false);
      return;
    }
    for (const char* path : state) {
      GameObject* o = Find(path);
      ASSERT_NE(o, nullptr) << path;
      o->SetActive(true);
    }
    // The level's loading screen would cover the HUD.
    if (GameObject* loading = Find("Canvas/GpUiManager/RealLoading")) loading->SetActive(false);
  }

  test::EngineTestWorld w;
};

TEST_F(ScreenTextFit, EveryLabelOfEveryScreenStaysInItsBox) {
  for (const Resolution& r : kResolutions) {
    SCOPED_TRACE(r.name);
    UseScreen(r);
    for (const char* scene : {kConsentScene, kSplashScene, kLoadingScene, kPrivacyScene}) {
      SCOPED_TRACE(scene);
      Open(scene);
      for (const std::string& o : Overflows(AllLabels())) ADD_FAILURE() << o;
    }
    SCOPED_TRACE(kGamePlayScene);
    Open(kGamePlayScene);
    LongestRunTimeTexts();
    for (const std::string& o : Overflows(AllLabels())) ADD_FAILURE() << o;

    // The objective dialog with the objective of every level.
    Text* objective = Label("Canvas/GpUiManager/ObjectiveDialogue/Box/ObjectiveText");
    ASSERT_NE(objective, nullptr);
    GameObject* levels = Find("LevelHandler");
    ASSERT_NE(levels, nullptr);
    int models = 0;
    for (LevelModel* m : levels->GetComponentsInChildren<LevelModel>(true)) {
      objective->text = m->objectiveText;
      for (const std::string& o : Overflows({objective})) ADD_FAILURE() << o;
      ++models;
    }
    EXPECT_GT(models, 10);

    ShowRewardedVideo();
    GameObject* overlay = Find("RewardedVideoAd");
    ASSERT_NE(overlay, nullptr);
    Text* countdown = Label("RewardedVideoAd/CountdownPill/Countdown");
    ASSERT_NE(countdown, nullptr);
    for (const char* words : {"Reward in 30 s", "Reward earned - close the video to go on"}) {
      countdown->text = words;
      for (const std::string& o : Overflows(LabelsUnder(overlay))) ADD_FAILURE() << o;
    }
  }
}

// A panel shown with everything it can show at once: what is switched on, and the panel whose
// labels must not cross.
struct Shown {
  std::vector<const char*> switchOn;
  const char* panel;
};

TEST_F(ScreenTextFit, NoTwoLabelsOfAPanelDrawOverEachOther) {
  const Shown shown[] = {
      {{"Canvas/GpUiManager/LevelCompleteDialogue",
        "Canvas/GpUiManager/LevelCompleteDialogue/Box/CoinField"},
       "Canvas/GpUiManager/LevelCompleteDialogue/Box"},
      {{"Canvas/GpUiManager/TutorialEndDialogue",
        "Canvas/GpUiManager/TutorialEndDialogue/Box/CoinField2"},
       "Canvas/GpUiManager/TutorialEndDialogue/Box"},
      {{"Canvas/GpUiManager/LevelFailDialogue",
        "Canvas/GpUiManager/LevelFailDialogue/Box/WatchVideoToUnlock",
        "Canvas/GpUiManager/LevelFailDialogue/Box/Reasons/RobotDestroyed"},
       "Canvas/GpUiManager/LevelFailDialogue/Box"},
      {{"Canvas/GpUiManager/PauseDialogue"}, "Canvas/GpUiManager/PauseDialogue/Box"},
      {{"Canvas/GpUiManager/ObjectiveDialogue"}, "Canvas/GpUiManager/ObjectiveDialogue/Box"},
      {{"Canvas/LevelSelection"}, "Canvas/LevelSelection/SimpleLevels"},
      {{"Canvas/MainMenu"}, "Canvas/MainMenu"},
      {{"Canvas/AboutUsDialogue"}, "Canvas/AboutUsDialogue/Box"},
      {{"Canvas/SettingsDialogue"}, "Canvas/SettingsDialogue/Box"},
      {{"Canvas/RateUsDialogue"}, "Canvas/RateUsDialogue/Box"},
      {{"Canvas/RobotSelection"}, "Canvas/RobotSelection"},
  };
  for (const Resolution& r : kResolutions) {
    SCOPED_TRACE(r.name);
    UseScreen(r);
    PlayerPrefs::SetInt("LevelsUnlocked", 0);  // every card but the first locked
    Open(kGamePlayScene);
    LongestRunTimeTexts();
    for (const Shown& s : shown) {
      SCOPED_TRACE(s.panel);
      for (const char* path : s.switchOn) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->SetActive(true);
      }
      GameObject* panel = Find(s.panel);
      ASSERT_NE(panel, nullptr);
      GameObject* top = Find(s.switchOn[0]);
      std::vector<LaidOut> drawn;
      for (Text* t : LabelsUnder(panel)) {
        LaidOut l;
        if (ShownUnder(t->gameObject(), top) && Lay(t, l)) drawn.push_back(l);
      }
      EXPECT_GT(drawn.size(), 1u);
      for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
          EXPECT_FALSE(Overlap(drawn[i].ink, drawn[j].ink))
              << drawn[i].text->gameObject()->path() << " '" << drawn[i].text->text << "' and "
              << drawn[j].text->gameObject()->path() << " '" << drawn[j].text->text << "'";
      for (const char* path : s.switchOn) Find(path)->SetActive(false);
    }
  }
}

bool Contains(const Rect& outer, const Rect& inner) {
  return Inside(inner, outer);
}

// "a and b" for each two controls a tap could reach that cross without one lying wholly on the
// other (a card's offer on its card), and "a off the screen" for each control out of it.
std::vector<std::string> Collisions(const std::vector<Component*>& controls) {
  std::vector<std::string> found;
  Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  auto rect = [](Component* c) {
    return c->gameObject()->GetComponent<RectTransform>()->screenRect();
  };
  for (std::size_t i = 0; i < controls.size(); ++i) {
    Rect a = rect(controls[i]);
    if (!Inside(a, screen)) found.push_back(controls[i]->gameObject()->path() + " off the screen");
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      Rect b = rect(controls[j]);
      if (Overlap(a, b) && !Contains(a, b) && !Contains(b, a))
        found.push_back(controls[i]->gameObject()->path() + " and " +
                        controls[j]->gameObject()->path());
    }
  }
  return found;
}

// What is switched on for each screen and dialog whose controls are looked at.
const std::vector<std::vector<const char*>>& ControlStates() {
  static const std::vector<std::vector<const char*>> states = {
      {"Canvas/MainMenu"},
      {"Canvas/SettingsDialogue"},
      {"Canvas/KeyBindingsDialogue"},
      {"Canvas/AboutUsDialogue"},
      {"Canvas/RateUsDialogue"},
      {"Canvas/Exit"},
      {"DailyRewardCanvas/DailyAward"},
      {"Canvas/LevelSelection"},
      {"Canvas/RobotSelection"},
      {"Canvas/RobotSelection", "Canvas/RobotSelection/ConfirmationDialogue"},
      {"Canvas/GpUiManager", "Canvas/GpUiManager/Joystick", "Canvas/GpUiManager/Fly",
       "Canvas/GpUiManager/Weapon", "Canvas/GpUiManager/Pause", "Canvas/GpUiManager/RobotControls"},
      {"Canvas/GpUiManager", "Canvas/GpUiManager/Joystick", "Canvas/GpUiManager/Pause",
       "Canvas/GpUiManager/FlyingControls"},
      {"Canvas/GpUiManager", "Canvas/GpUiManager/PauseDialogue"},
      {"Canvas/GpUiManager", "Canvas/GpUiManager/LevelCompleteDialogue"},
      {"Canvas/GpUiManager", "Canvas/GpUiManager/LevelFailDialogue",
       "Canvas/GpUiManager/LevelFailDialogue/Box/WatchVideoToUnlock"},
  };
  return states;
}

// Every control a tap could reach on each screen and dialog stays on the screen and clear of the
// others, so that a finger, and the focus ring, each find one control: at every interface size.
TEST_F(ScreenTextFit, ControlsStayOnScreenAndApart) {
  for (const Resolution& r : kResolutions) {
    SCOPED_TRACE(r.name);
    UseScreen(r);
    PlayerPrefs::SetInt("LevelsUnlocked", 4);
    Open(kGamePlayScene);
    for (const auto& state : ControlStates()) {
      SCOPED_TRACE(state.back());
      ShowState(state, true);
      auto controls = MenuKeyboard::FocusableControls();
      EXPECT_GT(controls.size(), 0u);
      for (const std::string& c : Collisions(controls)) ADD_FAILURE() << c;
      ShowState(state, false);
    }
  }
}

// On a desktop window the largest interface makes every control at least as large as the
// designed size does (a group that must shrink to fit keeps, at worst, its designed size).
TEST_F(ScreenTextFit, TheLargestInterfaceMakesNoControlSmaller) {
  const Resolution designed = kResolutions[0], largest = kResolutions[2];
  ASSERT_EQ(designed.width, largest.width);
  ASSERT_GT(largest.uiScalePercent, designed.uiScalePercent);
  UseScreen(designed);
  PlayerPrefs::SetInt("LevelsUnlocked", 4);
  Open(kGamePlayScene);
  for (const auto& state : ControlStates()) {
    SCOPED_TRACE(state.back());
    ShowState(state, true);
    UseScreen(designed);
    std::vector<std::pair<Component*, float>> sizes;
    for (Component* c : MenuKeyboard::FocusableControls())
      sizes.emplace_back(c, c->gameObject()->GetComponent<RectTransform>()->screenRect().width);
    UseScreen(largest);
    for (auto& [control, width] : sizes) {
      float now = control->gameObject()->GetComponent<RectTransform>()->screenRect().width;
      EXPECT_GE(now, width * 0.99f) << control->gameObject()->path();
    }
    ShowState(state, false);
  }
  UseScreen(designed);
}

// The test is only as good as its eye: a label made too long for its box is found.
TEST_F(ScreenTextFit, AnOverflowingLabelIsFound) {
  Open(kGamePlayScene);
  Text* reward = Label("Canvas/GpUiManager/LevelCompleteDialogue/Box/CoinField/Reward");
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(Overflows({reward}).empty());
  reward->fit = TextFit::Overflow;
  reward->text = "+50 coins for the level";
  EXPECT_EQ(Overflows({reward}).size(), 1u);
  reward->fit = TextFit::Shrink;
  reward->text = "+50 coins for a level well played, hero of the city";
  EXPECT_EQ(Overflows({reward}).size(), 1u) << "cut short counts";
}

}  // namespace
