#include "game/frontend/DailyAwardOpener.h"

#include "engine/core/PlayerPrefs.h"
#include "game/frontend/DailyRewardManager.h"

namespace mc {

void DailyAwardOpener::OnEnable() {
  // An award still unclaimed from before (a level was being played, or the game quit) shows as
  // soon as a front-end screen does; a new one when it is announced.
  carriedOver_ = PlayerPrefs::GetInt(DailyRewardManager::kAwardPendingKey, 0) == 1;
  DailyRewardManager::OnClaimReward +=
      DailyRewardManager::ClaimReward(this, &DailyAwardOpener::Open);
}

void DailyAwardOpener::OnDisable() {
  DailyRewardManager::OnClaimReward -=
      DailyRewardManager::ClaimReward(this, &DailyAwardOpener::Open);
}

void DailyAwardOpener::Open() {
  announced_ = true;
  PlayerPrefs::SetInt(DailyRewardManager::kAwardPendingKey, 1);
}

void DailyAwardOpener::Update() {
  if (!dialog || dialog->activeSelf() || !(announced_ || carriedOver_)) return;
  if (PlayerPrefs::GetInt(DailyRewardManager::kAwardPendingKey, 0) != 1) return;
  for (auto& screen : frontEndScreens)
    if (screen && screen->activeInHierarchy()) {
      dialog->SetActive(true);
      return;
    }
}

}  // namespace mc
