/*
 * Resets, dumps and sets by name the current world's Values, the same struct that the header's
 * WorldField names read and write. ToJson and SetField use the same field names, so a name seen in
 * a dump can be used to set that field. ResetForNewRun and SetField go straight to the current
 * world, so one must exist; ToJson falls back on fresh values.
 */
#include "game/state/GameConstants.h"

#include <charconv>

namespace mc {

void GameConstants::ResetForNewRun() {
  // Replacing the whole struct also resets fields added later, and TotalLevels returns to 10, not
  // 0.
  World::current().Local<Values>() = Values{};
}

nlohmann::json GameConstants::ToJson() {
  static const Values fresh;
  const Values& v = World::exists() ? World::current().Local<Values>() : fresh;
  return {{"currentLevel", v.currentLevel},
          {"TotalLevels", v.TotalLevels},
          {"PlayLevel", v.PlayLevel},
          {"TakeToSs", v.TakeToSs},
          {"takeToMm", v.takeToMm},
          {"isWatchVideoLevel", v.isWatchVideoLevel},
          {"levelComplete", v.levelComplete},
          {"levelFailed", v.levelFailed},
          {"reasonOfFailure", v.reasonOfFailure},
          {"isShowingWarning", v.isShowingWarning},
          {"levelFailCount", v.levelFailCount},
          {"isCarFlying", v.isCarFlying},
          {"gameStartTime", v.gameStartTime},
          {"difference", FormatTimeSpan(v.difference)},
          {"adjustTimer", v.adjustTimer}};
}

namespace {
bool ParseBool(const std::string& v, bool& out) {
  // Only these four exact spellings count: "True" is refused and leaves out as it was.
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
  T x{};
  auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  // The number must fill the whole text: "12x" stops at the x and is refused, as are "", "+5" and
  // a value too big for T.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  out = x;
  return true;
}
}  // namespace

bool GameConstants::SetField(const std::string& n, const std::string& v) {
  Values& f = World::current().Local<Values>();
  if (n == "currentLevel") return ParseInt(v, f.currentLevel);
  if (n == "TotalLevels") return ParseInt(v, f.TotalLevels);
  if (n == "PlayLevel") return ParseBool(v, f.PlayLevel);
  if (n == "TakeToSs") return ParseBool(v, f.TakeToSs);
  if (n == "takeToMm") return ParseBool(v, f.takeToMm);
  if (n == "isWatchVideoLevel") return ParseBool(v, f.isWatchVideoLevel);
  if (n == "levelComplete") return ParseBool(v, f.levelComplete);
  if (n == "levelFailed") return ParseBool(v, f.levelFailed);
  if (n == "reasonOfFailure") return ParseInt(v, f.reasonOfFailure);
  if (n == "isShowingWarning") return ParseBool(v, f.isShowingWarning);
  if (n == "levelFailCount") return ParseInt(v, f.levelFailCount);
  if (n == "isCarFlying") return ParseBool(v, f.isCarFlying);
  if (n == "gameStartTime") return ParseInt(v, f.gameStartTime);
  if (n == "adjustTimer") return ParseBool(v, f.adjustTimer);
  // Takes the text form that ToJson writes; a refused text leaves the old span in place.
  if (n == "difference") {
    auto span = ParseTimeSpan(v);
    if (span) f.difference = *span;
    return span.has_value();
  }
  return false;
}

}  // namespace mc
