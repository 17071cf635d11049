/*
 * Writes a level event to the log and then appends it as a JSON line to a file whose path is
 * worked out anew for each event. Logging comes first, so the event still reaches the log when
 * there is no file.
 */
#include "engine/platform/AnalyticsSink.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"

namespace mc {

namespace {
std::string IsoTime() {
  std::time_t t = std::chrono::system_clock::to_time_t(DeviceClock::Now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  // A four-digit year gives 20 characters and the terminating null, well within the buffer.
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}
}  // namespace

std::filesystem::path AnalyticsSink::file() {
  if (!file_.empty()) return file_;
  // An empty path tells LogLevelEvent() to skip the file.
  if (!World::exists() || World::current().settings().file().empty()) return {};
  return World::current().settings().file().parent_path() / "analytics.jsonl";
}

void AnalyticsSink::LogLevelEvent(const std::string& event, int level) {
  Log::Info("analytics: " + event + " " + std::to_string(level));
  auto path = file();
  if (path.empty()) return;
  nlohmann::json line = {{"event", event}, {"level", level}, {"time", IsoTime()}};
  std::ofstream out(path, std::ios::app);
  if (!out || !(out << line.dump() << '\n'))
    Log::Warning("cannot append to " + path.string() + "; analytics event dropped");
}

}  // namespace mc
