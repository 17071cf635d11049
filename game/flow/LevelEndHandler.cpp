#include "game/flow/LevelEndHandler.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

void LevelEndHandler::NextClicked() {
  GameConstants::TakeToSs = true;
  GameConstants::PlayLevel = true;
  SoundManager::Click();
  Time::timeScale = 1.f;
  if (GameConstants::currentLevel != GameConstants::TotalLevels) ++GameConstants::currentLevel;
  if (GameConstants::isWatchVideoLevel) {
    GameConstants::isWatchVideoLevel = false;
    GameConstants::takeToMm = true;
    GameConstants::PlayLevel = false;
    GameConstants::TakeToSs = false;
  }
  OnNextPressed();
}

void LevelEndHandler::RestartClicked() {
  GameConstants::PlayLevel = true;
  Time::timeScale = 1.f;
  SoundManager::Click();
  OnRestartPressed();
}

void LevelEndHandler::HomeClicked() {
  Time::timeScale = 1.f;
  SoundManager::Click();
  OnRestartPressed();
}

void LevelEndHandler::WatchVideoClicked() {
  Time::timeScale = 1.f;
  SoundManager::Click();
}

void LevelEndHandler::VideoCompleted() {
  int unlocked = PlayerPrefs::GetInt(MyPrefKeys::LevelsUnlocked, 0);
  if (unlocked == GameConstants::currentLevel && unlocked < GameConstants::TotalLevels)
    PlayerPrefs::SetInt(MyPrefKeys::LevelsUnlocked, GameConstants::currentLevel + 1);
  NextClicked();
}

}  // namespace mc
