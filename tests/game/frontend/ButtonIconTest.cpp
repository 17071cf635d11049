// Every button a player can press, on every screen and dialog of the game and in every level's
// HUD, wears an icon: a child "Icon" inside the button, clear of its caption, whose glyphs the
// game's font has (a glyph the font lacks would draw as an empty box). Only tap areas without a
// face (the splash's tap-to-skip, links in a text) wear none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

// A tap area that draws no face of its own (the splash's tap-to-skip, a link's words in a text):
// no button a player sees.
bool IsTouchArea(const Button* b) {
  const auto* image = b->GetComponent<Image>();
  return !image || image->color.a == 0.f;
}

GameObject* IconOf(const Button* b) {
  Transform* icon = b->gameObject()->transform().Find("Icon");
  return icon ? icon->gameObject() : nullptr;
}

// The glyphs of `text` that its face lacks, as code points in hex.
std::string MissingGlyphs(const Text& text) {
  std::string missing;
  for (char32_t cp : DecodeUtf8(text.text))
    if (!Fonts::HasGlyph(cp, text.bold)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(cp));
      missing += hex;
    }
  return missing;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
         b.y < a.y + a.height - 0.5f;
}

// Every button of the active scene, shown or hidden; returns how many were checked.
int CheckEveryButton() {
  int checked = 0;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (Button* b : root->GetComponentsInChildren<Button>(true)) {
      if (IsTouchArea(b)) continue;
      SCOPED_TRACE(b->gameObject()->path());
      ++checked;
      GameObject* icon = IconOf(b);
      EXPECT_NE(icon, nullptr) << "a button without an icon";
      if (!icon) continue;
      std::vector<Text*> glyphs = icon->GetComponentsInChildren<Text>(true);
      if (auto* t = icon->GetComponent<Text>()) glyphs.push_back(t);
      const bool drawn = !glyphs.empty() || icon->GetComponentsInChildren<Image>(true).size() > 0;
      EXPECT_TRUE(drawn) << "the icon draws nothing";
      for (Text* t : glyphs) {
        EXPECT_FALSE(t->text.empty()) << "an empty icon";
        EXPECT_EQ(MissingGlyphs(*t), "") << "'" << t->text << "' has glyphs the font lacks";
      }
      // Inside the button, and clear of the caption beside or under it.
      const Rect face = b->GetComponent<RectTransform>()->screenRect();
      const Rect at = icon->GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(at.x, face.x - 0.5f);
      EXPECT_GE(at.y, face.y - 0.5f);
      EXPECT_LE(at.x + at.width, face.x + face.width + 0.5f);
      EXPECT_LE(at.y + at.height, face.y + face.height + 0.5f);
      if (Transform* caption = b->gameObject()->transform().Find("Label")) {
        const auto* text = caption->gameObject()->GetComponent<Text>();
        if (text && !text->text.empty()) {
          EXPECT_FALSE(
              Overlap(at, caption->gameObject()->GetComponent<RectTransform>()->screenRect()))
              << "the icon lies over the caption '" << text->text << "'";
        }
      }
    }
  return checked;
}

class ButtonIcons : public GameLevelTest {
 protected:
  void Open(const char* scene) {
    GameConstants::ResetForNewRun();
    RegisterGameScenes();
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(scene));
    w.Frames(2);
  }
};

// The start-up scenes and the main scene on its menus: the consent question, the privacy
// notice, the menu with its settings, controls, about, rate-us and exit dialogs, the daily
// reward, the level cards, the robots and their dialogs.
TEST_F(ButtonIcons, EveryButtonOfTheFrontEndWearsAnIconTheFontHas) {
  for (const char* scene : {kConsentScene, kSplashScene, kPrivacyScene, kGamePlayScene}) {
    SCOPED_TRACE(scene);
    Open(scene);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), scene);
    const int checked = CheckEveryButton();
    if (scene != std::string(kSplashScene)) {
      EXPECT_GT(checked, 0) << "no buttons looked at";
    }
  }
}

// A level's HUD (the robot's, the car's and the touch flight controls, the level's dialogs),
// the robot tutorial's and the flying-car tutorial's own buttons.
TEST_F(ButtonIcons, EveryButtonOfALevelWearsAnIconTheFontHas) {
  for (int level : {0, 3, 20}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    EXPECT_GT(CheckEveryButton(), 10) << "no HUD looked at";
  }
}

// The check itself: a glyph the font has passes, one it lacks (a padlock emoji) fails, in both
// faces.
TEST_F(ButtonIcons, TheFontCheckKnowsAGlyphFromAMissingOne) {
  for (bool bold : {false, true}) {
    EXPECT_TRUE(Fonts::HasGlyph(U'A', bold));
    EXPECT_TRUE(Fonts::HasGlyph(U'\u2699', bold));       // the gear of the settings
    EXPECT_FALSE(Fonts::HasGlyph(U'\U0001F512', bold));  // a padlock emoji
    EXPECT_FALSE(Fonts::HasGlyph(U'\u23F8', bold));      // a pause sign of its own
  }
}

}  // namespace
}  // namespace mc::test
