/*
 * Each button restores normal time before raising its event.
 */
#include "game/flow/PauseHandler.h"

#include "engine/core/Time.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"

namespace mc {

void PauseHandler::ResumeClicked() {
  Time::timeScale = 1.f;
  SoundManager::Click();
  gameObject()->SetActive(false);
  ShowGameControls(gameObject());
}

// Restart and home raise the same event; only the PlayLevel flag set here tells them apart.
void PauseHandler::RestartClicked() {
  GameConstants::PlayLevel = true;
  Time::timeScale = 1.f;
  SoundManager::Click();
  OnRestartPressed();
}

void PauseHandler::HomeClicked() {
  Time::timeScale = 1.f;
  SoundManager::Click();
  OnRestartPressed();
}

}  // namespace mc
