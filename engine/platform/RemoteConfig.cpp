/*
 * Chooses a configuration file, validates it and stores its flag as 0 or 1 in the current world's
 * settings. Reading, parsing and checking all come before the store, so a failure at any of them
 * leaves the old flag in place.
 */
#include "engine/platform/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"

namespace mc {

bool RemoteConfig::FetchRemoteConfigCheck(const std::filesystem::path& fallback) {
  if (World::exists() && !World::current().settings().file().empty()) {
    auto local = World::current().settings().file().parent_path() / "remote_config.json";
    // With an error code exists() reports failure as false instead of throwing, and the fallback
    // is used.
    std::error_code ec;
    // A local file that exists settles the result: if it is bad, the fallback is not tried.
    if (std::filesystem::exists(local, ec)) return FetchFrom(local);
  }
  return FetchFrom(fallback);
}

bool RemoteConfig::FetchFrom(const std::filesystem::path& file) {
  // A copy in the data folder is outside the game's hands: read it only as a small regular file.
  RegularFileRead read = ReadRegularFile(file, 64 * 1024);
  if (!read.ok()) {
    Log::Warning("remote configuration " + file.string() + " cannot be read (" + read.problem +
                 "); keeping the stored flag");
    return false;
  }
  std::string problem;
  // Text that fails to parse becomes a JSON null, which the object check below rejects with the
  // same warning.
  nlohmann::json j = ParseJsonWithLimits(read.text, problem).value_or(nlohmann::json());
  if (!j.is_object() || !j.contains("RemoteConfigCheck") ||
      !(j["RemoteConfigCheck"].is_number_integer() || j["RemoteConfigCheck"].is_boolean())) {
    Log::Warning("remote configuration " + file.string() +
                 ": field RemoteConfigCheck: expected 0 or 1; keeping the stored flag");
    return false;
  }
  const auto& v = j["RemoteConfigCheck"];
  // Any non-zero integer counts as 1, so 5 and -1 both store 1.
  int flag = v.is_boolean() ? (v.get<bool>() ? 1 : 0) : (v.get<long long>() != 0 ? 1 : 0);
  if (World::exists()) World::current().settings().SetInt("RemoteConfigCheck", flag);
  Log::Info("RemoteConfigCheck fetched: " + std::to_string(flag));
  return true;
}

}  // namespace mc
