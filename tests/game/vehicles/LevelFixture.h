#pragma once
// A level of the game as a card press starts it ("GamePlay" as built for the game), with
// helpers to click its buttons and look at its objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {

class LevelFixture : public ::testing::Test {
 protected:
  void TearDown() override { GameConstants::ResetForNewRun(); }

  void Play(int level) {
    GameConstants::ResetForNewRun();
    RegisterGameScenes();
    PlayerPrefs::SetInt("Active", 0);
    PlayerPrefs::SetInt("LevelsUnlocked", 2);
    GameConstants::currentLevel = level;
    GameConstants::PlayLevel = true;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
    gpUi = GameObject::Find("GpUiManager")->GetComponent<GpUiManager>();
    gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
  }
  // Through the loading screen to the objective, then OK.
  void TakeControl() {
    w.Seconds(9.2);
    Click("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
  }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  static void Click(const std::string& path) {
    auto* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<Button>()->Click();
  }
  static std::string Text(const std::string& path) {
    auto* o = GameObject::Find(path);
    if (!o) return "(missing)";
    auto* t = o->GetComponentInChildren<mc::Text>(true);
    return t ? t->text : "(no text)";
  }

  EngineTestWorld w;
  GpUiManager* gpUi = nullptr;
  GamePlayManager* gameplay = nullptr;
};

}  // namespace mc::test
