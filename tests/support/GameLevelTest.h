#pragma once
// A level of the game as a card press starts it ("GamePlay" as the game builds it), with
// helpers to get through its loading screen, click its buttons and look at its objects.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {

class GameLevelTest : public ::testing::Test {
 protected:
  // Starts `level` with the first robot, as a card press would (levels up to `unlocked` open;
  // nullopt leaves the stored value alone), and runs its first frame.
  void Play(int level, std::optional<int> unlocked = 2) {
    GameConstants::ResetForNewRun();
    RegisterGameScenes();
    PlayerPrefs::SetInt("Active", 0);
    if (unlocked) PlayerPrefs::SetInt("LevelsUnlocked", *unlocked);
    GameConstants::currentLevel = level;
    GameConstants::PlayLevel = true;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
    hud = GameObject::Find("GpUiManager")->GetComponent<GpUiManager>();
    gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
  }
  // Through the loading screen (and a cut scene before the objective) to the objective, then
  // OK: the player has control.
  void TakeControl() {
    w.Seconds(9.2);
    for (int i = 0; i < 900 && !Active("Canvas/GpUiManager/ObjectiveDialogue"); ++i) w.Frame();
    Click("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
  }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  static void Click(const std::string& path) {
    auto* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<mc::Button>()->Click();
  }
  static std::string TextOf(const std::string& path) {
    auto* o = GameObject::Find(path);
    if (!o) return "(missing)";
    auto* t = o->GetComponentInChildren<mc::Text>(true);
    return t ? t->text : "(no text)";
  }

  EngineTestWorld w;
  GpUiManager* hud = nullptr;
  GamePlayManager* gameplay = nullptr;
};

}  // namespace mc::test
