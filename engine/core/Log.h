#pragma once
// The game's diagnostic log: plain text lines to stderr and to mechcity.log in the data folder.
// Each line's level shows as its prefix ("debug: ", none for info, "warning: ", "error: "), so
// that a reader (the web page's console) can tell a developer's trace from a fault.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace mc {

class Log {
 public:
  enum class Level { Debug, Info, Warning, Error };

  // A developer's trace of what the game did, kept in the log but of no concern to a player.
  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(Level level, std::string_view line);

  // Opens (appends to) the log file; lines written before are kept in memory only.
  static void OpenFile(const std::filesystem::path& path);
  static void CloseFile();
  static void SetEchoToStderr(bool echo);

  // The lines written in this run, for the harness's log checks: the most recent
  // kMemoryLines of them, so that a fault repeating all run long cannot use up the memory.
  static constexpr std::size_t kMemoryLines = 10000;
  static const std::deque<std::string>& lines();
  static bool Contains(std::string_view text);
  static void ClearMemory();
};

}  // namespace mc
