/*
 * Runs the level selection: marks the cards beyond the stored progress as locked and starts the
 * GamePlay scene with the chosen level in GameConstants, set before the load is asked for. A press
 * on an open card starts at once. The video route has two steps: watchVideoToPlay notes the level
 * in levelNo, and startWatchVideoLevel starts it when the ads plugin reports a completed video.
 * That handler is subscribed only while this component is enabled.
 */
#include "game/frontend/LevelSelectionScript.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsPlugin.h"
#include "game/ads/MediationSettings.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

void LevelSelectionScript::Awake() {
  unlockLevels();
}

void LevelSelectionScript::OnEnable() {
  if (auto* ads = AdsPlugin::Instance())
    ads->onCompleteRewardedVideo +=
        AdsPlugin::RewardHandler(this, &LevelSelectionScript::startWatchVideoLevel);
}

void LevelSelectionScript::OnDisable() {
  // Must name the same object and method as OnEnable did, or the handler would stay subscribed
  // after the screen is gone.
  if (auto* ads = AdsPlugin::Instance())
    ads->onCompleteRewardedVideo -=
        AdsPlugin::RewardHandler(this, &LevelSelectionScript::startWatchVideoLevel);
}

void LevelSelectionScript::Update() {
  // Repeated every frame, so an objective switched on elsewhere is hidden again while this screen
  // is up.
  if (gameObject()->activeInHierarchy() && objective) objective->SetActive(false);
}

void LevelSelectionScript::unlockLevels() {
  if (!levelCards) return;
  auto& cards = levelCards->children();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    int unlocked = PlayerPrefs::GetInt(MyPrefKeys::LevelsUnlocked, 0);
    // The stored number is the highest open card: with 3 stored, cards 0 to 3 are open and card 4
    // is locked.
    bool locked = static_cast<int>(i) > unlocked;
    auto& markers = cards[i]->children();
    // The first two children are the lock's markers. A card with fewer is accepted, and further
    // children are left as they are.
    for (std::size_t m = 0; m < 2 && m < markers.size(); ++m) markers[m]->SetActive(locked);
    // The open card's play mark, where the padlock is not.
    if (Transform* mark = cards[i]->transform().Find("Icon"))
      mark->gameObject()->SetActive(!locked);
  }
}

void LevelSelectionScript::LevelCardClicked(int levelNumber) {
  // The draw happens on every press, before the lock test; a robot the player bought and
  // selected takes its place.
  int drawn = Random::Range(0, 4);
  int chosen = RobotSelectionHandler::ChosenGameplayRobot();
  // A negative choice means that no robot was chosen, so the draw counts. The result is stored
  // even if the level then proves locked.
  PlayerPrefs::SetInt("Active", chosen >= 0 ? chosen : drawn);
  levelNo = levelNumber;
  SoundManager::Click();
  int unlocked = PlayerPrefs::GetInt(MyPrefKeys::LevelsUnlocked, 0);
  // Numbers above TotalLevels pass without a lock test: with 3 unlocked and ten levels, 4 stops
  // here while 11 starts.
  if (unlocked < levelNumber && levelNumber <= GameConstants::TotalLevels) return;
  GameConstants::isWatchVideoLevel = false;
  GameConstants::currentLevel = levelNumber;
  GameConstants::PlayLevel = true;
  GameConstants::takeToMm = false;
  SceneManager::LoadScene("GamePlay");
  SetActive(levelSelectionCam, false);
  gameObject()->SetActive(false);
}

void LevelSelectionScript::watchVideoToPlay(int value) {
  if (auto* ads = AdsPlugin::Instance()) {
    ads->requestRewardedVideo(MediationSettings::rewardedAdUnitId);
    ads->showRewardedVideo();
  }
  SoundManager::Click();
  levelNo = value;
}

// Starts the level that the last press left in levelNo. It does not look at LevelsUnlocked, so a
// completed video opens a locked level for this one play and leaves the stored progress alone.
void LevelSelectionScript::startWatchVideoLevel() {
  GameConstants::isWatchVideoLevel = true;
  GameConstants::currentLevel = levelNo;
  GameConstants::PlayLevel = true;
  GameConstants::takeToMm = false;
  SceneManager::LoadSceneAsync("GamePlay");
  SetActive(levelSelectionCam, false);
  gameObject()->SetActive(false);
}

void LevelSelectionScript::LockClicked() {
  SoundManager::Click();
}

void LevelSelectionScript::ContractsButtonUp() {
  SoundManager::Click();
  SetActive(simpleLevels, false);
}

void LevelSelectionScript::BackToSimpleLevelsPressed() {
  SoundManager::Click();
  SetActive(simpleLevels, true);
}

void LevelSelectionScript::backButtonPressed() {
  SoundManager::Click();
  SetActive(menu, true);
  SetActive(robotSelection, true);
  SetActive(level, false);
  SetActive(levelSelectionCam, false);
}

}  // namespace mc
