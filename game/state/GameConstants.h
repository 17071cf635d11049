#pragma once
// The state one run of the game shares between its screens and its gameplay. Never saved; it
// keeps its values across reloads of "GamePlay", which read the open-requests to decide what to
// show next. Each world has its own (a fresh world is a fresh start of the application); the
// names below read and write the current world's, and read as a fresh start with no world (a
// script checked before the run begins).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/WorldField.h"
#include "game/state/TimeSpanText.h"

namespace mc {

struct GameConstants {
  // One world's values, as a fresh start of the application has them.
  struct Values {
    int currentLevel = 0;
    int TotalLevels = 10;
    bool PlayLevel = false;
    bool TakeToSs = false;
    bool takeToMm = false;
    bool isWatchVideoLevel = false;
    bool levelComplete = false;
    bool levelFailed = false;
    int reasonOfFailure = 0;
    bool isShowingWarning = false;
    int levelFailCount = 0;
    bool isCarFlying = false;
    std::int64_t gameStartTime = 0;
    TimeSpan difference{};
    bool adjustTimer = false;
  };

  static inline WorldField<&Values::currentLevel> currentLevel;
  static inline WorldField<&Values::TotalLevels> TotalLevels;
  // Open-requests read when "GamePlay" starts.
  static inline WorldField<&Values::PlayLevel> PlayLevel;
  static inline WorldField<&Values::TakeToSs> TakeToSs;
  static inline WorldField<&Values::takeToMm> takeToMm;
  static inline WorldField<&Values::isWatchVideoLevel> isWatchVideoLevel;
  // End of level.
  static inline WorldField<&Values::levelComplete> levelComplete;
  static inline WorldField<&Values::levelFailed> levelFailed;
  static inline WorldField<&Values::reasonOfFailure> reasonOfFailure;
  static inline WorldField<&Values::isShowingWarning> isShowingWarning;
  static inline WorldField<&Values::levelFailCount> levelFailCount;
  static inline WorldField<&Values::isCarFlying> isCarFlying;
  // Daily reward clock.
  static inline WorldField<&Values::gameStartTime> gameStartTime;
  static inline WorldField<&Values::difference> difference;
  static inline WorldField<&Values::adjustTimer> adjustTimer;

  // The current world's values back to those of a fresh start of the application (a test that
  // plays one run after another in one world).
  static void ResetForNewRun();
  // Every field by name, for state dumps and scenario checks.
  static nlohmann::json ToJson();
  // Sets a field from its text form; false if the name or the value is not valid.
  static bool SetField(const std::string& name, const std::string& value);
};

}  // namespace mc
