/*
 * Asks for advertising consent in the scene with build index 0, then starts the ads plugin with
 * the answer and loads the following scene. A stored TermsShown skips the question and restores
 * the earlier answer. Both buttons go through StoreAnswer; pressed in another scene, they change
 * the consent without loading anything.
 */
#include "game/flow/UserConsentManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsPlugin.h"
#include "game/ads/MediationSettings.h"

namespace mc {

namespace {
void LogConsent() {
  Log::Debug(std::string("userConsent: ") + (MediationSettings::userConsent ? "True" : "False"));
}
}  // namespace

bool UserConsentManager::InFirstScene() {
  return SceneManager::GetActiveScene().buildIndex() == 0;
}

void UserConsentManager::Start() {
  if (!InFirstScene()) {
    if (Background) Background->SetActive(false);
    if (PrivacyButton) PrivacyButton->SetActive(true);
    return;
  }
  // Kept apart from userConsent, whose 0 could mean a refusal as well as no answer yet.
  if (PlayerPrefs::GetInt("TermsShown", 0) != 0) {
    MediationSettings::userConsent = PlayerPrefs::GetInt("userConsent", 0) != 0;
    LogConsent();
    Loading();
    return;
  }
  if (TermsPanel) TermsPanel->SetActive(true);
}

void UserConsentManager::StoreAnswer(bool consent) {
  PlayerPrefs::SetInt("userConsent", consent ? 1 : 0);
  PlayerPrefs::SetInt("TermsShown", 1);
  MediationSettings::userConsent = consent;
  LogConsent();
  if (TermsPanel) TermsPanel->SetActive(false);
}

void UserConsentManager::OnClickYes() {
  StoreAnswer(true);
  if (InFirstScene()) Loading();
}

void UserConsentManager::OnClickNo() {
  StoreAnswer(false);
  // A refusal reaches Loading after 0.2 s and then 0.5 s more, 0.7 s in all; a yes loads at once.
  if (InFirstScene()) Invoke("LoadNextScene", 0.2f, [this] { LoadNextScene(); });
}

void UserConsentManager::LoadNextScene() {
  Invoke("Loading", 0.5f, [this] { Loading(); });
}

void UserConsentManager::Loading() {
  // The plugin is handed the consent here, so userConsent has to be set before Loading runs; Start
  // and StoreAnswer both do that first.
  if (auto* ads = AdsPlugin::Instance())
    ads->initiliazePlugin(MediationSettings::userConsent);
  else
    Log::Warning("no advertising service in this build; rewarded videos are unavailable");
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() + 1);
}

}  // namespace mc
