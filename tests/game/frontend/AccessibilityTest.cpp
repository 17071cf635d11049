// The player's accessibility options: how they are stored and read, what each one changes (the
// interface size, the subtitle line, the camera shake, the aim colours), and the settings rows
// that change them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Subtitles.h"
#include "game/frontend/AccessibilitySettings.h"
#include "game/hero/ShakeCamera.h"
#include "game/scenes/GameScenes.h"
#include "game/state/AccessibilityOptions.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

using Prefs = std::vector<std::pair<std::string, SettingsStore::Value>>;

// Puts exactly the given keys in the store. The store is replaced first, so nothing left by an
// earlier row can stand in for a default. Each value is written with the setter for the type it
// holds, which lets a row place a string under a key that normally holds an int.
void Store(const Prefs& prefs) {
  PlayerPrefs::store() = SettingsStore{};
  for (const auto& [key, value] : prefs) {
    if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
  }
}

}  // namespace

// Each row gives what is stored and the options expected from it. A value of the wrong type or
// outside the offered sizes counts as not stored: 117 gives 100, not the nearby 115.
TEST(AccessibilityOptions, StoredValuesAndTheirDefaults) {
  test::TestWorld w;
  struct Row {
    const char* what;
    Prefs prefs;
    bool colourBlind;
    int scale;
    bool subtitles, reducedShake, toggleFire;
  } rows[] = {
      {"nothing stored", {}, false, 100, true, false, false},
      {"every option changed",
       {{"ColourBlindAim", 1},
        {"UiScale", 125},
        {"Subtitles", 0},
        {"ReducedCameraShake", 1},
        {"HoldToToggleFire", 1}},
       true,
       125,
       false,
       true,
       true},
      {"the middle size", {{"UiScale", 115}}, false, 115, true, false, false},
      {"a size never offered", {{"UiScale", 117}}, false, 100, true, false, false},
      {"a damaged size", {{"UiScale", std::string("big")}}, false, 100, true, false, false},
      {"a damaged flag", {{"Subtitles", std::string("yes")}}, false, 100, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Store(r.prefs);
    AccessibilityOptions o = AccessibilityOptions::Stored();
    EXPECT_EQ(o.colourBlindAim, r.colourBlind);
    EXPECT_EQ(o.uiScalePercent, r.scale);
    EXPECT_EQ(o.subtitles, r.subtitles);
    EXPECT_EQ(o.reducedCameraShake, r.reducedShake);
    EXPECT_EQ(o.holdToToggleFire, r.toggleFire);
    // What is stored reads back the same.
    o.Store();
    // The second read goes through what Store() wrote, not the row's own value. For the row with
    // 117, o holds 100, so 100 is what must come back.
    AccessibilityOptions again = AccessibilityOptions::Stored();
    EXPECT_EQ(again.uiScalePercent, o.uiScalePercent);
    EXPECT_EQ(again.subtitles, o.subtitles);
    EXPECT_EQ(again.holdToToggleFire, o.holdToToggleFire);
  }
}

// Apply() is given no options, so the size has to be in PlayerPrefs before the call. The
// percentage becomes a factor: 115 gives 1.15.
TEST(AccessibilityOptions, TheInterfaceSizeScalesEveryCanvas) {
  test::TestWorld w;
  for (int percent : {100, 115, 125}) {
    PlayerPrefs::SetInt("UiScale", percent);
    AccessibilityOptions::Apply();
    EXPECT_FLOAT_EQ(Canvas::playerScale(), percent / 100.f);
  }
}

namespace {
// How a colour looks with no red cones, no green cones or no blue cones (Machado, Oliveira and
// Fernandes 2009, full severity, on linear RGB).
using Matrix = std::array<std::array<float, 3>, 3>;
// Each row makes one output channel from the red, green and blue inputs. The rows of all three
// matrices add up to about 1 (here 0.152286 + 1.052583 - 0.204868), so greys stay grey and only
// hues shift.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

// Gives the colour as sRGB after the simulation. The matrices hold for linear light, so the
// channels are made linear, multiplied and then encoded again; alpha plays no part.
std::array<float, 3> SeenWith(const Matrix& m, Color c) {
  // Undoes the sRGB curve, with its straight part near black: 0.5 becomes about 0.214.
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  auto srgb = [](float v) {
    // The negative factors and those above 1 can push a channel out of range. Pure green through
    // kProtanopia gives red 1.053 and blue -0.048, which become 1 and 0 here.
    v = std::clamp(v, 0.f, 1.f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
  };
  const std::array<float, 3> l = {lin(c.r), lin(c.g), lin(c.b)};
  std::array<float, 3> out{};
  for (int row = 0; row < 3; ++row)
    out[row] = srgb(m[row][0] * l[0] + m[row][1] * l[1] + m[row][2] * l[2]);
  return out;
}

// The smallest difference between two of `colours` for any of the three colour visions.
float LeastDifference(const std::vector<Color>& colours) {
  // Larger than any real distance, since two colours in the unit cube are at most about 1.73
  // apart. A list with fewer than two colours returns this value unchanged.
  float least = 1e9f;
  for (const Matrix* m : {&kProtanopia, &kDeuteranopia, &kTritanopia})
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (std::size_t j = i + 1; j < colours.size(); ++j) {
        // j starts after i, so each pair is measured once and no colour is compared with itself.
        // Four states make 6 pairs, and 18 distances over the three matrices.
        auto a = SeenWith(*m, colours[i]), b = SeenWith(*m, colours[j]);
        // Straight-line distance between the encoded colours, so a threshold compared with it is
        // in sRGB units, not linear ones.
        float d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2]));
        least = std::min(least, d);
      }
  return least;
}

// The order is of no importance, as LeastDifference compares every pair. A new aim state has to be
// added here to be covered.
std::vector<Color> States(const AimLook& look) {
  return {look.idle, look.onTarget, look.hit, look.kill};
}
}  // namespace

// The colour-blind-safe aim keeps its four states apart for red-, green- and blue-blind sight,
// and adds shapes; the ordinary one does not, and neither does a plain red against green.
TEST(AccessibilityOptions, ColourBlindAimStaysApartForEveryColourVision) {
  // One limit serves both directions: the safe palette's closest pair must be above it, and the
  // ordinary palette's closest pair below it.
  constexpr float kApart = 0.25f;
  AccessibilityOptions o;
  o.colourBlindAim = true;
  EXPECT_GT(LeastDifference(States(o.aimLook())), kApart);
  EXPECT_TRUE(o.aimLook().shapeCues);
  o.colourBlindAim = false;
  EXPECT_LT(LeastDifference(States(o.aimLook())), kApart);
  EXPECT_FALSE(o.aimLook().shapeCues);
  // A control for the simulation itself. These two are about 0.68 apart as given but only about
  // 0.09 through kDeuteranopia. If SeenWith returned colours unchanged, the check on the safe
  // palette could pass without proving anything.
  EXPECT_LT(LeastDifference({Color{0.85f, 0.25f, 0.2f, 1.f}, Color{0.3f, 0.65f, 0.2f, 1.f}}),
            kApart)
      << "the simulation must see red and green run together";
}

// The reduced shake starts at a quarter of the set intensity, 0.125 for 0.5. Both frame counts fit
// a loss of 0.02 a frame: 0.5 / 0.02 is 25, and 0.125 / 0.02 is 6.25, which takes a seventh frame
// to finish.
TEST(AccessibilityOptions, ReducedCameraShakeIsSmallerAndShorter) {
  struct Row {
    int reduced;
    float start;
    int frames;
  } rows[] = {{0, 0.5f, 25}, {1, 0.125f, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reduced);
    test::TestWorld w;
    PlayerPrefs::SetInt("ReducedCameraShake", r.reduced);
    auto* go = GameObject::Create("MainCamera");
    auto* shake = go->AddComponent<ShakeCamera>();
    shake->shakeIntensity = 0.5f;
    shake->DoShake();
    EXPECT_NEAR(shake->amplitude(), r.start, 1e-5f);
    float largest = 0.f;
    // The limit of 100 frames makes a shake that never stops fail on the frame count below instead
    // of hanging the test.
    while (shake->isShakeRunning && shake->framesShaken() < 100) {
      // Measured before the frame runs, so the offset present straight after DoShake() counts too.
      largest = std::max(largest, glm::length(shake->positionOffset()));
      w.Frame();
    }
    EXPECT_EQ(shake->framesShaken(), r.frames);
    EXPECT_LE(largest, r.start + 1e-5f);
    EXPECT_EQ(shake->amplitude(), 0.f) << "still once done";
  }
}

namespace {
// A HUD's subtitle line, as the scene builds it.
struct SubtitleLine {
  // Needs a live TestWorld, as it creates game objects. The pointers are plain references into
  // that world and the struct frees nothing. The line is a child of the node with the Subtitles
  // component and starts inactive, so a test that sees it active knows Show() did it.
  SubtitleLine() {
    auto* node = GameObject::Create("Subtitles");
    subtitles = node->AddComponent<Subtitles>();
    line = GameObject::Create("SubtitleLine", &node->transform());
    text = line->AddComponent<Text>();
    line->SetActive(false);
    subtitles->line = line;
    subtitles->text = text;
  }
  Subtitles* subtitles;
  GameObject* line;
  Text* text;
};
}  // namespace

TEST(Subtitles, ALineShowsForItsTimeWhenSubtitlesAreOn) {
  test::TestWorld w;
  SubtitleLine hud;
  EXPECT_TRUE(Subtitles::Show("Stay low.", 1.f, "Chief"));
  EXPECT_TRUE(hud.line->activeSelf());
  EXPECT_EQ(Subtitles::Showing(), "Chief: Stay low.");
  w.Seconds(0.5);
  // A new line replaces it and has its own time.
  EXPECT_TRUE(Subtitles::Show("The roof.", 1.f));
  EXPECT_EQ(Subtitles::Showing(), "The roof.");
  w.Seconds(0.9);
  EXPECT_TRUE(hud.line->activeSelf()) << "the first line's time no longer counts";
  w.Seconds(0.2);
  EXPECT_FALSE(hud.line->activeSelf());
  EXPECT_EQ(Subtitles::Showing(), "");
  // Game time: under the pause dialog's time scale a line stays up.
  Subtitles::Show("Paused.", 1.f);
  // At this scale three seconds count as about 0.00003 s of game time, far less than the line's
  // one second.
  Time::timeScale = 0.00001f;
  w.Seconds(3);
  EXPECT_TRUE(hud.line->activeSelf());
  // The time scale is shared by everything that runs on game time, so it goes back to 1 once the
  // check is done.
  Time::timeScale = 1.f;
  Subtitles::Hide();
  EXPECT_FALSE(hud.line->activeSelf());
}

// Show() reports through its result whether the line went up. The first call has to come before
// SubtitleLine is built, because it checks the case without a HUD.
TEST(Subtitles, NothingShowsWhenSubtitlesAreOffOrNoHudIsUp) {
  test::TestWorld w;
  EXPECT_FALSE(Subtitles::Show("Nobody hears this.", 1.f)) << "no HUD";
  SubtitleLine hud;
  PlayerPrefs::SetInt("Subtitles", 0);
  EXPECT_FALSE(Subtitles::Show("Stay low.", 1.f));
  EXPECT_FALSE(hud.line->activeSelf());
  PlayerPrefs::SetInt("Subtitles", 1);
  EXPECT_TRUE(Subtitles::Show("Stay low.", 1.f));
  // Switches off the object that carries the component, not just the line below it, with the
  // option itself still on.
  hud.subtitles->gameObject()->SetActive(false);
  EXPECT_FALSE(Subtitles::Show("Gone.", 1.f)) << "a HUD that is down";
}

// The text is compared before each step, so the first value in a row is the option's default. The
// last one repeats the first to show that the steps wrap round: 125% goes back to 100%.
TEST(AccessibilitySettings, EachOptionStepsToItsNextValue) {
  struct Row {
    const char* option;
    std::vector<std::string> values;  // shown after 0, 1, 2... presses
  } rows[] = {
      {"colourBlindAim", {"Off", "On", "Off"}},   {"uiScale", {"100%", "115%", "125%", "100%"}},
      {"subtitles", {"On", "Off", "On"}},         {"cameraShake", {"Full", "Reduced", "Full"}},
      {"fireButton", {"Hold", "Toggle", "Hold"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.option);
    AccessibilityOptions o;
    for (const std::string& shown : r.values) {
      EXPECT_EQ(AccessibilitySettings::ValueText(o, r.option), shown);
      o = AccessibilitySettings::Next(o, r.option);
    }
  }
}

namespace {
// Loads the main scene and opens the settings through the menu's own button, so the rows are
// reached the way a player reaches them.
class SettingsRows : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetInt("RateUs", 1);
    RegisterGameScenes();
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frames(2);
    GameObject::Find("Canvas/MainMenu/Buttons/Settings")->GetComponent<Button>()->Click();
  }
  // The option's name is part of the object path, so the names used here must match both the
  // scene's rows and those AccessibilitySettings takes.
  static std::string Shown(const std::string& option) {
    return GameObject::Find("Canvas/SettingsDialogue/Box/Option_" + option + "/Value/ValueText")
        ->GetComponent<Text>()
        ->text;
  }
  static void Press(const std::string& option) {
    GameObject::Find("Canvas/SettingsDialogue/Box/Option_" + option)
        ->GetComponent<Button>()
        ->Click();
  }
  test::TestWorld w;
};
}  // namespace

// A row's press stores the next value at once; the interface size takes effect at once too,
// and the next start of the main scene builds every screen at the stored size.
TEST_F(SettingsRows, APressStoresTheNextValueAndTheSizeShowsAtOnce) {
  // Looks the link up on every call, because loading the scene again replaces its objects and a
  // kept pointer would go stale. The link belongs to the main menu, so its width shows the size
  // reaching beyond the dialogue.
  auto linkWidth = [] {
    return GameObject::Find("Canvas/MainMenu/Links/MoreGames")
        ->GetComponent<RectTransform>()
        ->screenRect()
        .width;
  };
  // Has to be taken before the first press, while the size is still 100%, as the later widths are
  // compared with it.
  const float designed = linkWidth();
  EXPECT_EQ(Shown("uiScale"), "100%");
  Press("uiScale");
  EXPECT_EQ(Shown("uiScale"), "115%");
  EXPECT_EQ(PlayerPrefs::GetInt("UiScale", 0), 115);
  EXPECT_NEAR(linkWidth(), designed * 1.15f, 0.5f);
  Press("subtitles");
  EXPECT_EQ(Shown("subtitles"), "Off");
  // The fallback is 1, so a 0 can only come from a value that was really stored.
  EXPECT_EQ(PlayerPrefs::GetInt("Subtitles", 1), 0);
  EXPECT_EQ(Shown("cameraShake"), "Full") << "the other rows stay";

  // The next start of the scene (a new world's first build) reads the stored size.
  Canvas::SetPlayerScale(1.f);
  // The scale in memory was just put back to 1, so a 1.15 after this load can only come from the
  // stored 115.
  w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  w.Frames(2);
  EXPECT_FLOAT_EQ(Canvas::playerScale(), 1.15f);
  EXPECT_NEAR(linkWidth(), designed * 1.15f, 0.5f);
}
