#pragma once
// How a level ends, decided once per level: completed, the tutorial ended, or failed. It writes
// what the end changes (the run state's flags, the stored coins and unlocked levels, the failure
// count, the analytics event) and returns what the HUD's end dialogs show.
//
// - Completed: 50 coins; the next level unlocks when this is the highest open level and below
//   TotalLevels.
// - The tutorial ended: 50 coins; the next level unlocks when this is the highest open level
//   (no TotalLevels cap).
// - Failed: counted; every second failure of the highest open level below TotalLevels offers
//   its unlock for a rewarded video, which UnlockForVideo then pays.
#include <optional>

namespace mc {

class LevelOutcome {
 public:
  struct Failure {
    bool offerUnlock = false;
  };

  // The level has been completed or failed.
  static bool decided();
  // The coins held after the payment; nothing, and no change, once the level is decided.
  static std::optional<int> Complete(int level);
  static std::optional<int> EndTutorial(int level);
  // Nothing, and no change, once the level is decided.
  static std::optional<Failure> Fail(int level);
  // The unlock video of the level-fail dialog has been watched: the next level opens when the
  // current one is the highest open level below TotalLevels.
  static void UnlockForVideo();
};

}  // namespace mc
