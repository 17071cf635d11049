#include "game/frontend/DailyAwardOpener.h"

#include "engine/core/PlayerPrefs.h"
#include "game/frontend/DailyRewardManager.h"

namespace mc {

void DailyAwardOpener::OnEnable() {
  DailyRewardManager::OnClaimReward +=
      DailyRewardManager::ClaimReward(this, &DailyAwardOpener::Open);
}

void DailyAwardOpener::OnDisable() {
  DailyRewardManager::OnClaimReward -=
      DailyRewardManager::ClaimReward(this, &DailyAwardOpener::Open);
}

void DailyAwardOpener::Open() { PlayerPrefs::SetInt(kPendingKey, 1); }

void DailyAwardOpener::Update() {
  if (!dialog || dialog->activeSelf() || PlayerPrefs::GetInt(kPendingKey, 0) != 1) return;
  for (auto& screen : frontEndScreens)
    if (screen && screen->activeInHierarchy()) {
      dialog->SetActive(true);
      return;
    }
}

}  // namespace mc
