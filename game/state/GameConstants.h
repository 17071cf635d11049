#pragma once
// The state one run of the game shares between its screens and its gameplay. Never saved; it
// keeps its values across reloads of "GamePlay", which read the open-requests to decide what to
// show next.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/state/TimeSpanText.h"

namespace mc {

struct GameConstants {
  static inline int currentLevel = 0;
  static inline int TotalLevels = 10;
  // Open-requests read when "GamePlay" starts.
  static inline bool PlayLevel = false;
  static inline bool TakeToSs = false;
  static inline bool takeToMm = false;
  static inline bool isWatchVideoLevel = false;
  // End of level.
  static inline bool levelComplete = false;
  static inline bool levelFailed = false;
  static inline int reasonOfFailure = 0;
  static inline bool isShowingWarning = false;
  static inline int levelFailCount = 0;
  static inline bool isCarFlying = false;
  // Daily reward clock.
  static inline std::int64_t gameStartTime = 0;
  static inline TimeSpan difference{};
  static inline bool adjustTimer = false;

  // Back to the values of a fresh start of the application.
  static void ResetForNewRun();
  // Every field by name, for state dumps and scenario checks.
  static nlohmann::json ToJson();
  // Sets a field from its text form; false if the name or the value is not valid.
  static bool SetField(const std::string& name, const std::string& value);
};

}  // namespace mc
