/*
 * Chooses what the scene opens on. Start settles which robot plays, reads the requests in
 * GameConstants and hands over to one of the Open methods, which clears the request it serves so
 * that the next load decides afresh. Apart from that it answers the back key with the exit dialog.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"

namespace mc {

namespace {
void PlaySelectionMusic() {
  if (SoundManager::instance) SoundManager::instance->SetSelectionScreenMusic(true);
}
}  // namespace

void GameManager::OnEnable() {
  DailyRewardManager::OnClaimReward +=
      DailyRewardManager::ClaimReward(this, &GameManager::ClaimReward);
}

void GameManager::OnDisable() {
  DailyRewardManager::OnClaimReward -=
      DailyRewardManager::ClaimReward(this, &GameManager::ClaimReward);
}

void GameManager::Start() {
  Value = PlayerPrefs::GetInt("Active", 0);
  if (Value < 0 || Value >= static_cast<int>(Players.size())) {
    // A stored index with no robot (edited or damaged settings) plays the first robot.
    Log::Warning("stored \"Active\" = " + std::to_string(Value) + " names no robot; robot 0 plays");
    Value = 0;
  }
  // Stored again after the check, so a replaced index does not come back at the next start.
  PlayerPrefs::SetInt("Active", Value);

  // TakeToSs wins over the other two flags and takeToMm wins over PlayLevel; with none of them
  // set, the main menu opens.
  if (GameConstants::TakeToSs)
    OpenLevelSelection();
  else if (!GameConstants::PlayLevel || GameConstants::takeToMm)
    OpenMainMenu();
  else
    OpenGameplay();

  // A previous level may have ended in slow motion or paused.
  Time::timeScale = 1.f;
}

void GameManager::OpenLevelSelection() {
  GameConstants::PlayLevel = false;
  PlaySelectionMusic();
  GameConstants::TakeToSs = false;
  GameConstants::takeToMm = false;
  for (auto& o : ssDetails) SetActive(o, true);
}

void GameManager::OpenMainMenu() {
  GameConstants::takeToMm = false;
  SetActive(mainMenu, true);
  PlaySelectionMusic();
}

void GameManager::OpenGameplay() {
  GameConstants::PlayLevel = false;
  SetActive(Environment, true);
  SetActive(levelHandler, true);
  SetActive(mainCam, true);
  SetActive(npcManager, true);
  SetActive(gpUiManager, true);
  SetActive(gpManager, true);
  SetActive(character, true);
  // Start has already ruled out a negative index, so only the upper bound is tested; with an empty
  // list no robot is switched on.
  if (Value < static_cast<int>(Players.size())) SetActive(Players[Value], true);
}

void GameManager::BackPressed() {
  if (Exit && !Exit->activeSelf() && MainMenuUncovered()) SetActive(Exit, true);
}

bool GameManager::MainMenuUncovered() const {
  if (!mainMenu || !mainMenu->activeInHierarchy()) return false;
  const Transform* menu = &mainMenu->transform();
  // One reachable button under the menu is enough, so a dialog counts as covering it only when it
  // blocks them all.
  for (Button* b : Button::live())
    if (b->transform().IsChildOf(menu) && EventSystem::Reachable(b)) return true;
  return false;
}

void GameManager::yes() {
  Application::Quit();
}

}  // namespace mc
