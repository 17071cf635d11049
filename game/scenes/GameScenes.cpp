#include "game/scenes/GameScenes.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/ads/AdsPlugin.h"
#include "game/ads/MediationSettings.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/StartupScenes.h"
#include "game/state/AccessibilityOptions.h"
#include "game/state/ControlSettings.h"
#include "game/state/GameConstants.h"

namespace mc {

void RegisterGameScenes() {
  // The player's controls come first: a bad binding file stops the game before any scene.
  ControlSettings::ApplyStored();
  // The player's text and button size, for every screen from the first.
  AccessibilityOptions::Apply();
  SceneManager::RegisterScene(kConsentScene, BuildConsentScene);
  SceneManager::RegisterScene(kSplashScene, BuildSplashScene);
  SceneManager::RegisterScene(kLoadingScene, BuildLoadingScene);
  SceneManager::RegisterScene(kPrivacyScene, BuildPrivacyScene);
  SceneManager::RegisterScene(kGamePlayScene, BuildGamePlayScene);
}

void StartFromConsent() {
  World::current().LoadSceneNow(0);
}

void StartAtLevel(int level) {
  // What a returning player has by the time a level card is pressed: the advertising service
  // started with the stored answer.
  BuildAdsService();
  if (auto* ads = AdsPlugin::Instance())
    ads->initiliazePlugin(PlayerPrefs::GetInt("userConsent", 0) != 0);
  // What the card press leaves: a robot drawn for the level, and the request to play it.
  PlayerPrefs::SetInt("Active", Random::Range(0, 4));
  GameConstants::currentLevel = level;
  GameConstants::PlayLevel = true;
  GameConstants::takeToMm = false;
  GameConstants::isWatchVideoLevel = false;
  World::current().LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
}

RunStateAccess GameRunState() {
  return RunStateAccess{
      [] { return GameConstants::ToJson(); },
      [](const std::string& f, const std::string& v) { return GameConstants::SetField(f, v); }};
}

}  // namespace mc
