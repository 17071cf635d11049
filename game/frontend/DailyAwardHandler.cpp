/*
 * Plays the sounds of the dialog's opening and, on a claim, adds kReward to the stored coins,
 * clears the pending mark and hides the dialog.
 */
#include "game/frontend/DailyAwardHandler.h"

#include "game/frontend/DailyRewardManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/services/SoundManager.h"
#include "game/state/MyPrefKeys.h"
#include "game/state/StoredCounters.h"

namespace mc {

void DailyAwardHandler::OnEnable() {
  // The dialog unrolls, then the stamp lands.
  playScrollSound();
  Invoke("playStampSound", 0.5f, [this] { playStampSound(); });
}

void DailyAwardHandler::ClaimAwardClicked() {
  if (SoundManager::instance) SoundManager::instance->PlayClaimRewardSound();
  // 120 stored coins become 170; the saturating add keeps a huge balance from wrapping round.
  PlayerPrefs::SetInt(MyPrefKeys::coins,
                      SaturatingAdd(PlayerPrefs::GetInt(MyPrefKeys::coins, 0), kReward));
  // DailyAwardOpener tests this mark in its Update and would open the dialog again if it stayed at
  // 1.
  PlayerPrefs::SetInt(DailyRewardManager::kAwardPendingKey, 0);
  gameObject()->SetActive(false);
}

void DailyAwardHandler::playStampSound() {
  if (SoundManager::instance) SoundManager::instance->PlayStampSound();
}

void DailyAwardHandler::playScrollSound() {
  if (SoundManager::instance) SoundManager::instance->PlayScrollSound();
}

}  // namespace mc
