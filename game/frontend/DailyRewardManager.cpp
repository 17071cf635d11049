/*
 * Adds up wall-clock time across runs and announces a reward when the sum reaches kRewardInterval.
 * Awake adds the gap since the stored time to the stored sum and keeps the total in
 * GameConstants::difference; OnApplicationQuit adds the time since then and writes both values
 * back. The total is compared with the interval in Awake alone, so a day completed in the middle
 * of a run is paid at the next creation.
 */
#include "game/frontend/DailyRewardManager.h"

#include <ratio>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/state/DateTimeCode.h"
#include "game/state/GameConstants.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

namespace {
constexpr RoutineId kShowDailyAward{"ShowDailyAward"};

// In ticks from each end, so that two instants centuries apart cannot overflow the clock's
// own duration type.
TimeSpan Between(WallTime from, WallTime to) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  auto ticks = [](WallTime t) {
    return TimeSpan{std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count()};
  };
  return ticks(to) - ticks(from);
}
}  // namespace

WallTime DailyRewardManager::StoredQuitTime(WallTime fallback) {
  // An absent time falls back quietly, a damaged one with a warning. Awake passes the current time
  // as the fallback, so either way the gap is zero and no waiting time is gained.
  if (!PlayerPrefs::HasKey("sysString")) return fallback;
  std::string text = PlayerPrefs::GetString("sysString", "");
  auto code = ParseDateTimeCode(text);
  auto time = code ? DecodeTime(*code) : std::nullopt;
  if (!time) {
    Log::Warning("stored \"sysString\" = \"" + text + "\" is not a time; treated as absent");
    return fallback;
  }
  return *time;
}

TimeSpan DailyRewardManager::StoredAccumulated() {
  if (!PlayerPrefs::HasKey("differnce")) return {};
  std::string text = PlayerPrefs::GetString("differnce", "");
  auto span = ParseTimeSpan(text);
  if (!span) {
    Log::Warning("stored \"differnce\" = \"" + text + "\" is not a time span; treated as absent");
    return {};
  }
  // A negative sum would put the next reward more than one interval away.
  if (span->ticks < 0) {
    Log::Warning("stored \"differnce\" = \"" + text + "\" is negative; counted as zero");
    return {};
  }
  return *span;
}

void DailyRewardManager::StoreClock(WallTime now, TimeSpan accumulated) {
  PlayerPrefs::SetString("sysString", DateTimeCodeText(EncodeLocalTime(now)));
  PlayerPrefs::SetString("differnce", FormatTimeSpan(accumulated));
}

void DailyRewardManager::Awake() {
  // The first run earns its award without the clock. The flag is set at once, so later creations
  // do not pay it again.
  if (PlayerPrefs::GetInt(MyPrefKeys::playingForTheFirstTime, 0) == 0) {
    PlayerPrefs::SetInt(MyPrefKeys::playingForTheFirstTime, 1);
    PlayerPrefs::SetInt(kAwardPendingKey, 1);
    StartRoutine(kShowDailyAward, ShowDailyAward());
  }
  // While adjustTimer is set, later creations keep the start time recorded here.
  if (!GameConstants::adjustTimer) {
    GameConstants::adjustTimer = true;
    GameConstants::gameStartTime = EncodeLocalTime(DeviceClock::Now());
  }
  currentDate = DeviceClock::Now();
  oldDate = StoredQuitTime(currentDate);
  TimeSpan gap = Between(oldDate, currentDate);
  if (gap.ticks < 0) {
    // The clock was set back since the last quit: that time did not pass.
    Log::Warning("the clock is earlier than at the last quit; the gap counts as zero");
    gap = {};
  }
  GameConstants::difference = StoredAccumulated() + gap;
  if (GameConstants::difference >= kRewardInterval) {
    Log::Debug("Claim Reward");
    // The total restarts at zero and the remainder is dropped: 20 h stored and a 5 h gap make 25
    // h, which pays one award and loses the extra hour. A gap of 72 h also pays just one.
    GameConstants::difference = TimeSpan{};
    StoreClock(currentDate, GameConstants::difference);
    // Stored with the reset, so that a quit before the dialog shows does not lose the reward.
    PlayerPrefs::SetInt(kAwardPendingKey, 1);
    StartRoutine(kShowDailyAward, ShowDailyAward());
  }
}

void DailyRewardManager::OnApplicationQuit() {
  WallTime now = DeviceClock::Now();
  // The creation already counted everything up to currentDate.
  oldDate = currentDate;
  TimeSpan ran = Between(oldDate, now);
  // A clock set back during the run gives a negative span; it is left out, so the total stays as
  // it was.
  if (ran.ticks > 0) GameConstants::difference = GameConstants::difference + ran;
  currentDate = now;
  StoreClock(now, GameConstants::difference);
}

Routine DailyRewardManager::ShowDailyAward() {
  co_await WaitForSeconds(1.f);
  // With no subscriber nothing is lost: the pending mark is already stored, and DailyAwardOpener
  // reads it when it is enabled.
  if (OnClaimReward) OnClaimReward();
}

}  // namespace mc
