#pragma once
// The analytics service of this build: each event is appended as one JSON line
// {"event": NAME, "level": N, "time": ISO-8601 UTC} to analytics.jsonl in the data folder.
#include <filesystem>
#include <string>

namespace mc {

class AnalyticsSink {
 public:
  static void LogLevelEvent(const std::string& event, int level);
  // The file events go to; by default analytics.jsonl beside the stored settings (no file
  // when the settings have none, as in unit tests).
  static void SetFile(std::filesystem::path file) { file_ = std::move(file); }
  static std::filesystem::path file();

 private:
  static inline std::filesystem::path file_;
};

}  // namespace mc
