#pragma once
// Keeps the daily-reward clock across runs and announces a due reward through OnClaimReward:
// on the first run, and each time 24 hours of accumulated wall-clock time (closed or running)
// have passed. The clock lives in the stored "sysString" (time of the last quit) and
// "differnce" (time accumulated by then).
//
// A reward that falls due is stored as reset at once, so a crash or a second creation in the
// same run cannot pay it twice. Each creation counts the time since the last quit; the quit
// adds only the time since the last creation, so no part of a run is counted twice.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldEvent.h"
#include "engine/platform/DeviceClock.h"
#include "game/state/TimeSpanText.h"

namespace mc {

class DailyRewardManager : public Behaviour {
 public:
  using ClaimReward = Delegate<void()>;
  static inline WorldEvent<ClaimReward> OnClaimReward;

  static constexpr TimeSpan kRewardInterval{24LL * 3600 * TimeSpan::TicksPerSecond};
  // 1 from the moment a reward falls due until the award dialog's claim pays it.
  static inline const std::string kAwardPendingKey = "DailyAwardPending";

  void OnApplicationQuit() override;
  // Waits 1 s, then raises OnClaimReward if it has a subscriber.
  Routine ShowDailyAward();

 protected:
  void Awake() override;

 private:
  // The stored time of the last quit; `fallback` when absent or damaged.
  static WallTime StoredQuitTime(WallTime fallback);
  // The stored accumulated time; zero when absent or damaged.
  static TimeSpan StoredAccumulated();
  static void StoreClock(WallTime now, TimeSpan accumulated);

  WallTime currentDate{};
  WallTime oldDate{};
};

}  // namespace mc
