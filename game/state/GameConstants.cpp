/*
 * Resets, dumps and edits by name the static fields that a run of the game shares. ToJson and
 * SetField go by the same field names, and the time span passes through its text form in both. The
 * lists are written by hand, so a new field needs a line in the reset, the dump and the setter.
 */
#include "game/state/GameConstants.h"

#include <charconv>

namespace mc {

void GameConstants::ResetForNewRun() {
  currentLevel = 0;
  TotalLevels = 10;
  PlayLevel = TakeToSs = takeToMm = isWatchVideoLevel = false;
  levelComplete = levelFailed = false;
  reasonOfFailure = 0;
  isShowingWarning = false;
  levelFailCount = 0;
  isCarFlying = false;
  gameStartTime = 0;
  difference = {};
  adjustTimer = false;
}

nlohmann::json GameConstants::ToJson() {
  // nlohmann::json makes an object of a list only if every entry is a pair starting with a string;
  // one entry of another shape would turn the whole dump into an array.
  return {{"currentLevel", currentLevel},
          {"TotalLevels", TotalLevels},
          {"PlayLevel", PlayLevel},
          {"TakeToSs", TakeToSs},
          {"takeToMm", takeToMm},
          {"isWatchVideoLevel", isWatchVideoLevel},
          {"levelComplete", levelComplete},
          {"levelFailed", levelFailed},
          {"reasonOfFailure", reasonOfFailure},
          {"isShowingWarning", isShowingWarning},
          {"levelFailCount", levelFailCount},
          {"isCarFlying", isCarFlying},
          {"gameStartTime", gameStartTime},
          {"difference", FormatTimeSpan(difference)},
          {"adjustTimer", adjustTimer}};
}

namespace {
// Matches exactly, so "True" is refused, and `out` is left alone on failure.
bool ParseBool(const std::string& v, bool& out) {
  if (v == "true" || v == "1")
    out = true;
  else if (v == "false" || v == "0")
    out = false;
  else
    return false;
  return true;
}
template <class T>
bool ParseInt(const std::string& v, T& out) {
  // Parsing into a local keeps the field unchanged on failure. The whole text must be used up:
  // "12" passes, while "12a", an empty text and a number too large for T do not.
  T x{};
  auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  out = x;
  return true;
}
}  // namespace

bool GameConstants::SetField(const std::string& n, const std::string& v) {
  if (n == "currentLevel") return ParseInt(v, currentLevel);
  if (n == "TotalLevels") return ParseInt(v, TotalLevels);
  if (n == "PlayLevel") return ParseBool(v, PlayLevel);
  if (n == "TakeToSs") return ParseBool(v, TakeToSs);
  if (n == "takeToMm") return ParseBool(v, takeToMm);
  if (n == "isWatchVideoLevel") return ParseBool(v, isWatchVideoLevel);
  if (n == "levelComplete") return ParseBool(v, levelComplete);
  if (n == "levelFailed") return ParseBool(v, levelFailed);
  if (n == "reasonOfFailure") return ParseInt(v, reasonOfFailure);
  if (n == "isShowingWarning") return ParseBool(v, isShowingWarning);
  if (n == "levelFailCount") return ParseInt(v, levelFailCount);
  if (n == "isCarFlying") return ParseBool(v, isCarFlying);
  if (n == "gameStartTime") return ParseInt(v, gameStartTime);
  if (n == "adjustTimer") return ParseBool(v, adjustTimer);
  if (n == "difference") {
    auto span = ParseTimeSpan(v);
    if (span) difference = *span;
    return span.has_value();
  }
  return false;
}

}  // namespace mc
