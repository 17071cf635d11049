/*
 * Start raises the stored level progress to at least 2 and then runs the rate-us counter; after
 * that the code only reacts to button presses. Play and the garage open another screen and hide
 * this object, while settings and about open with the menu still active. Preferences carry the
 * progress and the counter from one start to the next.
 */
#include "game/frontend/MainMenuHandler.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "game/frontend/FrontEndContent.h"
#include "game/services/SoundManager.h"
#include "game/state/MyPrefKeys.h"
#include "game/state/StoredCounters.h"

namespace mc {

void MainMenuHandler::Start() {
  // A missing value reads as 0 and becomes 2; a stored 5 stays 5.
  if (PlayerPrefs::GetInt(MyPrefKeys::LevelsUnlocked, 0) <= 2)
    PlayerPrefs::SetInt(MyPrefKeys::LevelsUnlocked, 2);
  ShowRateUsDialogue();
}

void MainMenuHandler::ShowRateUsDialogue() {
  int count = PlayerPrefs::GetInt("RateIt", 1);
  // The count read here starts at 1, so the third call reads 3 and shows the dialog, unless RateUs
  // is set.
  if (PlayerPrefs::GetInt("RateUs", 0) == 0 && count % 3 == 0) SetActive(rateUsDialogue, true);
  PlayerPrefs::SetInt("RateIt", SaturatingAdd(count, 1));
}

void MainMenuHandler::PlayButtonClicked() {
  SoundManager::Click();
  if (SoundManager::instance) {
    SoundManager::instance->SetMainMenuMusic(false);
    SoundManager::instance->SetSelectionScreenMusic(true);
  }
  SetActive(levelSelection, true);
  SetActive(levelSelectionCam, true);
  gameObject()->SetActive(false);
}

void MainMenuHandler::SettingsClicked() {
  SoundManager::Click();
  SetActive(settingsDialogue, true);
}

void MainMenuHandler::AboutUsClicked() {
  SoundManager::Click();
  SetActive(aboutUsDialogue, true);
}

void MainMenuHandler::MoreAppsButton() {
  SoundManager::Click();
  UrlOpener::Open(FrontEndContent::Get().urls.developer);
}

void MainMenuHandler::PrivacyPolicy() {
  SoundManager::Click();
  UrlOpener::Open(FrontEndContent::Get().urls.privacy);
}

void MainMenuHandler::GarageClicked() {
  SoundManager::Click();
  SetActive(robotSelection, true);
  gameObject()->SetActive(false);
}

void MainMenuHandler::yes() {
  Application::Quit();
}

void MainMenuHandler::no() {
  SetActive(exit, false);
}

}  // namespace mc
