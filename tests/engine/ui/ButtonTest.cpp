// Taps click, held buttons report press and release, keys and pad buttons hold HUD buttons.
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class ButtonTest : public UiFixture {
 protected:
  Button* Recorded(const char* name, Vector2 pos, const std::string& op) {
    Button* b = MakeButton(name, pos, {100, 100});
    b->onClick.Add(op, [this, name] { log.push_back(std::string(name) + ":click"); });
    b->onPress.Add(op, [this, name] { log.push_back(std::string(name) + ":press"); });
    b->onRelease.Add(op, [this, name] { log.push_back(std::string(name) + ":release"); });
    return b;
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ButtonTest, HeldButtonPressesOnDownAndReleasesOnUp) {
  Button* fire = Recorded("fire", {100, 100}, "fireButtonPressed");
  Down({150, 150});
  EXPECT_EQ(log, Log{"fire:press"});
  EXPECT_TRUE(fire->pressed());
  Move({160, 160});
  Move({400, 400});  // dragged off: still held, as a finger on a phone would be
  EXPECT_TRUE(fire->pressed());
  EXPECT_EQ(log, Log{"fire:press"});
  Up({400, 400});
  EXPECT_EQ(log, (Log{"fire:press", "fire:release"})) << "lifted outside: no click";
  log.clear();
  Down({150, 150});
  Up({150, 150});
  EXPECT_EQ(log, (Log{"fire:press", "fire:release", "fire:click"}));
}

TEST_F(ButtonTest, TapWithinOneFrameStillPressesAndClicks) {
  Recorded("ok", {0, 0}, "OnClickYes");
  Input::PointerDown(3, {50, 50});
  Input::PointerUp(3, {50, 50});
  tw.Frame();
  EXPECT_EQ(log, (Log{"ok:press", "ok:release", "ok:click"}));
}

TEST_F(ButtonTest, TwoFingersHoldTwoButtons) {
  Button* a = Recorded("a", {0, 0}, "FlyCarLeftPressed");
  Button* b = Recorded("b", {300, 0}, "fireButtonPressed");
  Down({50, 50}, 1);
  Down({350, 50}, 2);
  EXPECT_TRUE(a->pressed());
  EXPECT_TRUE(b->pressed());
  Up({50, 50}, 1);
  EXPECT_FALSE(a->pressed());
  EXPECT_TRUE(b->pressed());
  Up({350, 50}, 2);
  EXPECT_FALSE(b->pressed());
}

TEST_F(ButtonTest, HiddenWhileHeldReleasesAndNonInteractableIgnoresPointers) {
  Button* b = Recorded("b", {0, 0}, "fireButtonPressed");
  Down({50, 50});
  b->gameObject()->SetActive(false);
  EXPECT_EQ(log, (Log{"b:press", "b:release"}));
  Up({50, 50});
  EXPECT_EQ(log.size(), 2u) << "the finger lifting later does nothing more";

  b->gameObject()->SetActive(true);
  b->interactable = false;
  log.clear();
  Down({50, 50});
  Up({50, 50});
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, KeysAndPadButtonsHoldTheBoundHudButton) {
  Button* fire = Recorded("fire", {0, 0}, "fireButtonPressed");
  Key(Key::F, true);
  EXPECT_TRUE(fire->pressed());
  tw.Frames(3);
  EXPECT_TRUE(fire->pressed());
  Key(Key::F, false);
  EXPECT_EQ(log, (Log{"fire:press", "fire:release", "fire:click"}));

  // The first of the listed operations with a live button gets it: "E" picks up or starts.
  log.clear();
  Button* engine = Recorded("engine", {300, 0}, "StartEnginePressed");
  Input::SetPadButton(PadButton::X, true);
  tw.Frame();
  EXPECT_TRUE(engine->pressed());
  Input::SetPadButton(PadButton::X, false);
  tw.Frame();
  EXPECT_EQ(log, (Log{"engine:press", "engine:release", "engine:click"}));

  // A hidden button is not pressed by its key.
  fire->gameObject()->SetActive(false);
  log.clear();
  Key(Key::F, true);
  Key(Key::F, false);
  EXPECT_TRUE(log.empty());
}

// Keys press what a finger could: a button under an open dialog is out of their reach too, and
// back in reach when the dialog closes.
TEST_F(ButtonTest, KeysDoNotPressAButtonUnderADialog) {
  Recorded("fire", {0, 0}, "fireButtonPressed");
  auto* dialog = Element("Dialog", {0, 0}, {1280, 720});
  dialog->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  Key(Key::F, true);
  Key(Key::F, false);
  EXPECT_TRUE(log.empty());
  dialog->SetActive(false);
  Key(Key::F, true);
  Key(Key::F, false);
  EXPECT_EQ(log, (Log{"fire:press", "fire:release", "fire:click"}));
  // A picture that lets pointers through does not block the key either.
  dialog->SetActive(true);
  dialog->GetComponent<Image>()->raycastTarget = false;
  log.clear();
  Key(Key::F, true);
  Key(Key::F, false);
  EXPECT_EQ(log, (Log{"fire:press", "fire:release", "fire:click"}));
}

TEST_F(ButtonTest, VisualStateTintsTheImage) {
  Button* b = MakeButton("b", {0, 0}, {100, 100});
  EXPECT_EQ(b->graphic(), b->GetComponent<Image>());
  EXPECT_EQ(b->tint(), b->colors.normalColor);
  Down({50, 50});
  EXPECT_EQ(b->tint(), b->colors.pressedColor);
  Up({50, 50});
  Input::SetMousePosition({50, 50});
  tw.Frame();
  EXPECT_TRUE(b->hovered());
  EXPECT_EQ(b->tint(), b->colors.highlightedColor);
  b->interactable = false;
  EXPECT_EQ(b->tint(), b->colors.disabledColor);
}

}  // namespace
}  // namespace mc::test
