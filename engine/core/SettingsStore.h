#pragma once
// Named integers, floats and strings kept in one JSON file. Writes are atomic (a temp file of
// this process's own, fsync, rename), so a crash leaves either the old or the new file, never a
// torn one. One process per file: the app holds the data folder's lock (DataFolderLock).
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace mc {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  // Far more than the game writes (a few hundred bytes); anything bigger is not its file.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  SettingsStore() = default;
  // Reads the file. A missing file means no values. A value that is not a number or a text
  // (or is out of range) is set aside with a warning naming it; the other values are kept and
  // a copy of the file as it was is left beside it. A file that is damaged as a whole (not
  // JSON, not an object, not a regular file, far too large) is moved aside and the store starts
  // empty. A file that exists but cannot be read (permissions) is reported and left alone: the
  // game plays on with the defaults in memory and never writes over it.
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
  // The file could not be read when opened, so it is never written over.
  bool leftAlone() const { return leftAlone_; }
  // Writes the file now if anything changed since the last write. False when it could not be
  // written: the values stay in memory, and only the first failure of a run of them is logged.
  bool Save();
  // The end-of-frame save: like Save, but after a failure it waits a growing number of calls
  // (up to a few seconds of frames) before it tries again, so a full disk is not hammered.
  void SaveWhenDue();

  // Steps of a save, for tests that make the writer die part-way.
  enum class WriteStage { Truncated, Written, Synced };
  void SetWriteHookForTests(std::function<void(WriteStage)> hook) { writeHook_ = std::move(hook); }

 private:
  void Set(const std::string& key, Value v);
  bool Write(std::string& error);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool leftAlone_ = false;
  int failedSaves_ = 0;
  int savesToSkip_ = 0;
  std::function<void(WriteStage)> writeHook_;
};

}  // namespace mc
