#pragma once
// Named integers, floats and strings kept in one JSON file. Writes are atomic (temp file,
// fsync, rename), so a crash leaves either the old or the new file, never a torn one.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace mc {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  SettingsStore() = default;
  // Reads the file. A missing file means no values; a damaged or unreadable file is moved
  // aside (named in the log warning) and the store starts empty.
  void Open(const std::filesystem::path& file);
  const std::filesystem::path& file() const { return file_; }

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  std::optional<Value> Get(const std::string& key) const;
  const std::map<std::string, Value>& values() const { return values_; }

  bool dirty() const { return dirty_; }
  // Writes the file if anything changed since the last write. False (with a logged warning)
  // when the file could not be written; the values stay in memory and the next save retries.
  bool Save();

 private:
  void Set(const std::string& key, Value v);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace mc
