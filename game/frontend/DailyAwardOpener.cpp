#include "game/frontend/DailyAwardOpener.h"

#include "game/frontend/DailyRewardManager.h"

namespace mc {

void DailyAwardOpener::OnEnable() {
  DailyRewardManager::OnClaimReward += DailyRewardManager::ClaimReward(this, &DailyAwardOpener::Open);
}

void DailyAwardOpener::OnDisable() {
  DailyRewardManager::OnClaimReward -= DailyRewardManager::ClaimReward(this, &DailyAwardOpener::Open);
}

void DailyAwardOpener::Open() {
  if (dialog) dialog->SetActive(true);
}

}  // namespace mc
