/*
 * Turns a press in an end dialog into run-state flags and then an event, in that order, so
 * listeners find the flags already set. The video path runs from WatchVideoClicked through the
 * advertising callback to VideoCompleted, which finishes exactly as a press of next does.
 * Subscribing to that callback goes through TakeReward alone, and closing the dialog ends it.
 */
#include "game/flow/LevelEndHandler.h"

#include "engine/core/Time.h"
#include "game/ads/AdsPlugin.h"
#include "game/ads/MediationSettings.h"
#include "game/flow/LevelOutcome.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"

namespace mc {

void LevelEndHandler::OnEnable() {
  if (!watchVideoToUnlock || !watchVideoToUnlock->activeSelf()) return;
  if (auto* ads = AdsPlugin::Instance())
    ads->requestRewardedVideo(MediationSettings::rewardedAdUnitId);
}

void LevelEndHandler::OnDisable() {
  TakeReward(false);
}

void LevelEndHandler::TakeReward(bool on) {
  // Keeps this handler subscribed at most once, however often the video button is pressed. Because
  // NextClicked moves the current level on, a second callback could otherwise unlock a further
  // level.
  if (on == takingReward_) return;
  auto* ads = AdsPlugin::Instance();
  if (!ads) return;
  AdsPlugin::RewardHandler handler(this, &LevelEndHandler::VideoCompleted);
  if (on)
    ads->onCompleteRewardedVideo += handler;
  else
    ads->onCompleteRewardedVideo -= handler;
  takingReward_ = on;
}

void LevelEndHandler::NextClicked() {
  GameConstants::TakeToSs = true;
  GameConstants::PlayLevel = true;
  SoundManager::Click();
  Time::timeScale = 1.f;
  // The last level has no successor, so next keeps its number.
  if (GameConstants::currentLevel != GameConstants::TotalLevels) ++GameConstants::currentLevel;
  // This flag is used up here, and it reverses both requests made above.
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
  auto* ads = AdsPlugin::Instance();
  if (!ads) return;
  TakeReward(true);
  // As on the level selection: a load unless one is loaded, then the show if it is.
  ads->requestRewardedVideo(MediationSettings::rewardedAdUnitId);
  ads->showRewardedVideo();
}

void LevelEndHandler::VideoCompleted() {
  TakeReward(false);  // one reward, one unlock
  LevelOutcome::UnlockForVideo();
  NextClicked();
}

}  // namespace mc
