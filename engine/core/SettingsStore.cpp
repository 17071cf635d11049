#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace mc {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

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

void FsyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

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
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;

  std::string problem;
  try {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be read");
    std::stringstream buf;
    buf << in.rdbuf();
    json doc = json::parse(buf.str());
    if (!doc.is_object()) throw std::runtime_error("is not a JSON object");
    for (auto& [key, v] : doc.items()) {
      if (v.is_number_integer()) {
        auto n = v.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX)
          throw std::runtime_error("'" + key + "' is out of range");
        values_[key] = static_cast<int>(n);
      } else if (v.is_number_float()) {
        values_[key] = v.get<float>();
      } else if (v.is_string()) {
        values_[key] = v.get<std::string>();
      } else {
        throw std::runtime_error("'" + key + "' is not a number or a text");
      }
    }
    return;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  values_.clear();
  fs::path aside = AsideName(file_);
  fs::rename(file_, aside, ec);
  Log::Warning("settings file " + file_.string() + " is damaged (" + problem + "); kept as " +
               (ec ? std::string("(could not be moved)") : aside.string()) +
               ", starting from the defaults");
}

std::optional<SettingsStore::Value> SettingsStore::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SettingsStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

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

bool SettingsStore::Save() {
  if (!dirty_ || file_.empty()) return true;
  json doc = json::object();
  for (auto& entry : values_) {
    const std::string& key = entry.first;
    std::visit([&](auto&& x) { doc[key] = x; }, entry.second);
  }
  std::string text = doc.dump(2) + "\n";

  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  fs::path tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    if (!err) err = errno;
    Log::Warning("settings could not be written to " + file_.string() + ": " + std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  FsyncDirectory(file_.parent_path());
  dirty_ = false;
  return true;
}

}  // namespace mc
