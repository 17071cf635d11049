#pragma once
// Remote configuration of this build: the flag "RemoteConfigCheck" is fetched at start from a
// local configuration file, {"RemoteConfigCheck": 0 or 1}, into the stored settings. A missing
// or bad file keeps the stored value (warning logged).
#include <filesystem>

namespace mc {

class RemoteConfig {
 public:
  // remote_config.json in the data folder if present, else `fallback`. True when a value was
  // stored.
  static bool FetchRemoteConfigCheck(const std::filesystem::path& fallback);
  static bool FetchFrom(const std::filesystem::path& file);
};

}  // namespace mc
