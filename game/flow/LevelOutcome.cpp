/*
 * Each ending checks the two run-state flags and sets its own before it writes anything else, so
 * the first ending wins and a later call cannot pay again. Unlocks and coins go to the stored
 * preferences, while the flags and the failure count live in GameConstants. UnlockForVideo skips
 * that check because its offer follows a failure, when the level is already decided.
 */
#include "game/flow/LevelOutcome.h"

#include "engine/core/PlayerPrefs.h"
#include "game/flow/LevelAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/state/MyPrefKeys.h"
#include "game/state/StoredCounters.h"

namespace mc {

namespace {
constexpr int kLevelEndCoins = 50;

int Unlocked() {
  return PlayerPrefs::GetInt(MyPrefKeys::LevelsUnlocked, 0);
}

int PayCoins() {
  const int coins = SaturatingAdd(PlayerPrefs::GetInt(MyPrefKeys::coins, 0), kLevelEndCoins);
  PlayerPrefs::SetInt(MyPrefKeys::coins, coins);
  return coins;
}
}  // namespace

bool LevelOutcome::decided() {
  return GameConstants::levelFailed || GameConstants::levelComplete;
}

std::optional<int> LevelOutcome::Complete(int level) {
  if (decided()) return std::nullopt;
  GameConstants::levelComplete = true;
  ReportLevelEvent("Level_complete", level);
  // Equality keeps replays from moving the unlocks: with 5 stored, completing level 3 only pays
  // coins, while completing level 5 stores 6 if TotalLevels is above 5.
  if (Unlocked() == level && level < GameConstants::TotalLevels)
    PlayerPrefs::SetInt(MyPrefKeys::LevelsUnlocked, level + 1);
  return PayCoins();
}

std::optional<int> LevelOutcome::EndTutorial(int level) {
  if (decided()) return std::nullopt;
  GameConstants::levelComplete = true;
  if (Unlocked() == level) PlayerPrefs::SetInt(MyPrefKeys::LevelsUnlocked, level + 1);
  return PayCoins();
}

std::optional<LevelOutcome::Failure> LevelOutcome::Fail(int level) {
  if (decided()) return std::nullopt;
  GameConstants::levelFailed = true;
  ReportLevelEvent("Level_Fail", level);
  ++GameConstants::levelFailCount;
  const int unlocked = Unlocked();
  Failure failure;
  // One count serves all levels: starting from 0, failing level 2 and then level 3 makes it 2, so
  // level 3 can get the offer.
  failure.offerUnlock = GameConstants::levelFailCount % 2 == 0 &&
                        unlocked == GameConstants::currentLevel &&
                        unlocked < GameConstants::TotalLevels;
  return failure;
}

void LevelOutcome::UnlockForVideo() {
  const int unlocked = Unlocked();
  if (unlocked == GameConstants::currentLevel && unlocked < GameConstants::TotalLevels)
    PlayerPrefs::SetInt(MyPrefKeys::LevelsUnlocked, GameConstants::currentLevel + 1);
}

}  // namespace mc
