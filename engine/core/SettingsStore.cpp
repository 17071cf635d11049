/*
 * Keeps typed values in a map in memory and copies the whole map to one JSON file when it has
 * changed. Open resets the store and fills it from disk; the setters meet in Set, which marks the
 * store dirty; Save and SaveWhenDue hand a dirty store to Write. A dirty flag, a left-alone flag
 * and two failure counters decide whether a save touches the disk. Open must come first, because
 * without a file path Save has nowhere to write and reports success.
 */
#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SettingsFileReader.h"
#include "engine/core/TempFiles.h"

namespace mc {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// write may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. A signal that interrupts the call (EINTR) is a retry, not a failure.
bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is an entry in the directory, so the directory has to be synced as well for it to
// outlast a power cut. This is best effort: a failure here does not fail the save. An empty path
// means the working directory.
void FsyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Builds a name beside the file from the time in seconds, such as
// "settings.json.damaged-1700000000". If that exists, "-1", "-2" and so on are tried, so an
// earlier damaged copy is not replaced.
fs::path AsideName(const fs::path& file) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  fs::path aside = file;
  aside += ".damaged-" + std::to_string(stamp);
  for (int i = 1; fs::exists(aside); ++i) {
    aside = file;
    aside += ".damaged-" + std::to_string(stamp) + "-" + std::to_string(i);
  }
  return aside;
}

}  // namespace

void SettingsStore::Open(const fs::path& file) {
  file_ = file;
  values_.clear();
  dirty_ = false;
  leftAlone_ = false;
  failedSaves_ = savesToSkip_ = 0;
  // What a save killed before its rename left behind.
  RemoveStaleTempFiles(file_.parent_path());

  using Status = RegularFileRead::Status;
  RegularFileRead read = ReadRegularFile(file_, kMaxFileBytes);
  if (read.status == Status::Missing) return;
  if (read.status == Status::Unreadable) {
    // Not damage: the file may be good, and a later start with the right permissions must
    // still find it as it is.
    leftAlone_ = true;
    Log::Warning("settings file " + file_.string() + " cannot be read (" + read.problem +
                 "); playing with the defaults, and the file is left as it is (changes made in "
                 "this run are not saved)");
    return;
  }

  SettingsFileContents contents;
  if (read.ok())
    contents = SettingsFileReader::Parse(read.text);
  else
    contents.damage = "is " + read.problem;
  // The store stays empty and not dirty here, so no new file is written until a setter changes
  // something.
  if (!contents.damage.empty()) {
    fs::path aside = AsideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    Log::Warning("settings file " + file_.string() + " is damaged (" + contents.damage +
                 "); kept as " + (ec ? std::string("(could not be moved)") : aside.string()) +
                 ", starting from the defaults");
    return;
  }

  // Copied before the set-aside check, so the good values load whether or not others were bad.
  for (auto& [key, value] : contents.values) values_[key] = value;
  if (contents.setAside.empty()) return;
  // Keep the file as it was, for the player or a tool to recover the value from.
  fs::path copy = AsideName(file_);
  std::error_code ec;
  fs::copy_file(file_, copy, ec);
  std::string kept =
      ec ? std::string("no copy could be made") : "the file as it was is kept as " + copy.string();
  for (auto& [key, what] : contents.setAside)
    Log::Warning("settings file " + file_.string() + ": the value of '" + Excerpt(key) +
                 "' is damaged (" + what +
                 ", expected a number or a text); it is set aside and "
                 "the other values are kept (" +
                 kept + ")");
  // The next save writes the file without the bad values.
  dirty_ = true;
}

std::optional<SettingsStore::Value> SettingsStore::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SettingsStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

// The stored type must match exactly and nothing is converted: a key holding the float 2.5 gives
// defaultValue here, just as a missing key does. GetFloat and GetString follow the same rule.
int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
  return std::get<std::string>(it->second);
}

void SettingsStore::Set(const std::string& key, Value v) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == v) return;
  values_[key] = std::move(v);
  dirty_ = true;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  Set(key, value);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  // JSON has no NaN or infinity; keep the file readable.
  if (!std::isfinite(value)) {
    Log::Warning("settings: '" + key + "' given a value that is not a number; ignored");
    return;
  }
  Set(key, value);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

// Writes a temporary, syncs it and renames it over the real file. Each step runs only if those
// before it succeeded, and any failure removes the temporary and leaves the old file in place.
bool SettingsStore::Write(std::string& error) {
  json doc = json::object();
  for (auto& entry : values_) {
    const std::string& key = entry.first;
    std::visit([&](auto&& x) { doc[key] = x; }, entry.second);
  }
  std::string text = doc.dump(2) + "\n";

  std::error_code ec;
  // The result is not checked: if the folder is still missing, the open below fails and supplies
  // the reason.
  fs::create_directories(file_.parent_path(), ec);
  // Our own temporary: another process writing beside us never shares it.
  const fs::path tmp = TempPathFor(file_);
  auto stage = [&](WriteStage s) {
    if (writeHook_) writeHook_(s);
  };
  errno = 0;  // so that the reason reported is this write's
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  if (ok) stage(WriteStage::Truncated);
  ok = ok && WriteAll(fd, text);
  if (ok) stage(WriteStage::Written);
  // The data must reach the disk before the rename, or a crash could leave the new name pointing
  // at incomplete contents.
  ok = ok && ::fsync(fd) == 0;
  // Taken before close, which may change errno.
  int err = errno;
  // The descriptor is closed even after a failed write, and an error from close also fails the
  // save.
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (ok) stage(WriteStage::Synced);
  if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    // Still 0 when no earlier call set a reason, so the one from close or rename is used.
    if (!err) err = errno;
    error = std::strerror(err);
    ::unlink(tmp.c_str());
    return false;
  }
  FsyncDirectory(file_.parent_path());
  return true;
}

bool SettingsStore::Save() {
  if (!dirty_ || file_.empty()) return true;
  // Checked after the dirty test, so a left-alone store with no changes still reports success.
  if (leftAlone_) return false;
  std::string error;
  if (!Write(error)) {
    if (failedSaves_++ == 0)
      Log::Warning("settings could not be written to " + file_.string() + ": " + error +
                   " (the game keeps them and tries again)");
    // The wait doubles with each failure: 2 calls after the first, 4 after the second, up to 512
    // from the ninth on. Only SaveWhenDue honours it; a direct Save tries at once.
    savesToSkip_ = 1 << std::min(failedSaves_, 9);
    return false;
  }
  if (failedSaves_ > 0) Log::Info("settings written to " + file_.string() + " again");
  failedSaves_ = savesToSkip_ = 0;
  dirty_ = false;
  return true;
}

void SettingsStore::SaveWhenDue() {
  if (savesToSkip_ > 0) {
    --savesToSkip_;
    return;
  }
  Save();
}

}  // namespace mc
