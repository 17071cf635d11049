#include "engine/audio/ClipLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/audio/detail/Synth.h"

namespace mc {
namespace {

// NOLINTNEXTLINE(bugprone-exception-escape): copies of recipes happen at load, never unwinding.
struct Entry {
  nlohmann::json recipe;
  std::string where;  // "file: name", for messages
  AudioClipPtr clip;
};

struct Library {
  std::map<std::string, Entry> entries;
  std::set<std::filesystem::path> folders;
  std::filesystem::path cache;
};

Library& Lib() {
  static Library lib;
  return lib;
}

// FNV-1a: stable across runs and platforms, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::filesystem::path CacheFile(const std::string& name, const nlohmann::json& recipe) {
  if (Lib().cache.empty()) return {};
  std::string key = recipe.dump() + "|" + std::to_string(ClipLibrary::kFrequency) + "|" +
                    detail::SynthBuildStamp();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  std::string safe;
  for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return Lib().cache / (safe + "-" + hex + ".f32");
}

bool ReadCached(const std::filesystem::path& file, std::vector<float>& out) {
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  auto bytes = static_cast<std::size_t>(in.tellg());
  if (bytes == 0 || bytes % sizeof(float) != 0) return false;
  out.resize(bytes / sizeof(float));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(bytes));
  return static_cast<bool>(in);
}

void WriteCached(const std::filesystem::path& file, const std::vector<float>& samples) {
  if (file.empty() || samples.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Several runs may fill the cache at once: each writes its own file, then renames it.
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(float)));
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

void LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
    throw std::runtime_error(file.string() + ": clips: expected an object of clip recipes");
  for (auto& [name, recipe] : j["clips"].items()) {
    std::string where = file.string() + ": clips." + name;
    if (Lib().entries.count(name))
      throw std::runtime_error(where + ": expected a unique clip name, defined twice");
    // Check the recipe now, so a bad file stops the game at start-up, not mid-level (a clip
    // already in the cache was checked when it was made).
    std::filesystem::path cached = CacheFile(name, recipe);
    if (cached.empty() || !std::filesystem::exists(cached)) detail::Synthesize(recipe, 8000, where);
    Lib().entries[name] = Entry{recipe, where, nullptr};
  }
}

}  // namespace

void ClipLibrary::Load(const std::filesystem::path& folder) {
  std::filesystem::path key = std::filesystem::weakly_canonical(folder);
  if (Lib().folders.count(key)) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error(folder.string() + ": expected a folder of audio recipes");
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) LoadFile(f);
  Lib().folders.insert(key);
}

bool ClipLibrary::Has(const std::string& name) {
  return Lib().entries.count(name) > 0;
}

AudioClipPtr ClipLibrary::Get(const std::string& name) {
  auto it = Lib().entries.find(name);
  if (it == Lib().entries.end())
    throw std::runtime_error("audio clip '" + name + "': expected a recipe in content/audio");
  Entry& e = it->second;
  if (!e.clip) {
    std::filesystem::path cached = CacheFile(name, e.recipe);
    std::vector<float> samples;
    if (!ReadCached(cached, samples)) {
      samples = detail::Synthesize(e.recipe, kFrequency, e.where);
      WriteCached(cached, samples);
    }
    e.clip = std::make_shared<AudioClip>(name, std::move(samples), kFrequency, 1);
  }
  return e.clip;
}

void ClipLibrary::Prepare() {
  for (auto& [name, e] : Lib().entries) Get(name);
}

std::vector<std::string> ClipLibrary::Names() {
  std::vector<std::string> out;
  for (auto& [name, e] : Lib().entries) out.push_back(name);
  return out;
}

void ClipLibrary::SetCacheFolder(const std::filesystem::path& folder) {
  Lib().cache = folder;
}

void ClipLibrary::Clear() {
  Lib() = Library{};
}

}  // namespace mc
