/*
 * Every answer hides the dialog; rate and never also store RateUs as 1, which stops the main menu
 * from offering it again, while not now stores nothing, so a later count can.
 */
#include "game/frontend/RateUsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "game/frontend/FrontEndContent.h"
#include "game/services/SoundManager.h"

namespace mc {

void RateUsHandler::RateUsClicked() {
  SoundManager::Click();
  PlayerPrefs::SetInt("RateUs", 1);
  UrlOpener::Open(FrontEndContent::Get().urls.store);
  gameObject()->SetActive(false);
}

void RateUsHandler::NotNowClicked() {
  SoundManager::Click();
  gameObject()->SetActive(false);
}

void RateUsHandler::NeverClicked() {
  PlayerPrefs::SetInt("RateUs", 1);
  SoundManager::Click();
  gameObject()->SetActive(false);
}

}  // namespace mc
