#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/audio/detail/ClipCacheFile.h"
#include "engine/audio/detail/Synth.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace mc {
namespace {

// NOLINTNEXTLINE(bugprone-exception-escape): copies of recipes happen at load, never unwinding.
struct Entry {
  nlohmann::json recipe;
  std::string where;  // "file: name", for messages
  AudioClipPtr clip;
  std::size_t cachedSamples = 0;  // of the cache entry that looked whole at load, if any
};

struct Library {
  std::map<std::string, Entry> entries;
  std::set<std::filesystem::path> folders;
  std::filesystem::path cache;
};

Library& Lib() {
  // Created on first use, so it is ready even for calls made during static initialisation.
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
  // A changed recipe, rate or synthesiser build changes the hash and so the file name, and the old
  // entry is no longer looked up.
  std::string key = recipe.dump() + "|" + std::to_string(ClipLibrary::kFrequency) + "|" +
                    detail::SynthBuildStamp();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  std::string safe;
  // Keeps the name usable as a file name: "door open" becomes "door_open". Names that end up alike
  // share a file only if their hashes agree too.
  for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return Lib().cache / (safe + "-" + hex + ".clip");
}

// The longest clip a recipe may make, so the cache never reads more than that.
constexpr std::size_t kMaxCachedSamples =
    static_cast<std::size_t>(detail::kMaxClipSeconds) * ClipLibrary::kFrequency;

// Synthesises the clip and keeps it in the cache (when there is one).
std::vector<float> MakeAndKeep(const nlohmann::json& recipe, const std::string& where,
                               const std::filesystem::path& cached) {
  std::vector<float> samples = detail::Synthesize(recipe, ClipLibrary::kFrequency, where);
  if (!cached.empty()) detail::ClipCacheFile::Write(cached, samples, ClipLibrary::kFrequency);
  return samples;
}

void LoadFile(const std::filesystem::path& file) {
  RegularFileRead read = ReadRegularFile(file, 4 << 20);
  if (!read.ok())
    throw std::runtime_error(file.string() + ": cannot be read (" + read.problem + ")");
  std::string problem;
  auto parsed = ParseJsonWithLimits(read.text, problem);
  if (!parsed) throw std::runtime_error(file.string() + ": " + problem);
  nlohmann::json& j = *parsed;
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
    throw std::runtime_error(file.string() + ": clips: expected an object of clip recipes");
  for (auto& [name, recipe] : j["clips"].items()) {
    std::string where = file.string() + ": clips." + Excerpt(name);
    if (Lib().entries.count(name))
      throw std::runtime_error(where + ": expected a unique clip name, defined twice");
    // Check the recipe now, so a bad file stops the game at start-up, not mid-level (a clip
    // already in the cache was checked when it was made).
    std::filesystem::path cached = CacheFile(name, recipe);
    std::optional<std::size_t> samples;
    if (!cached.empty())
      samples =
          detail::ClipCacheFile::LooksComplete(cached, ClipLibrary::kFrequency, kMaxCachedSamples);
    if (!samples) detail::Synthesize(recipe, 8000, where);
    Lib().entries[name] = Entry{recipe, where, nullptr, samples.value_or(0)};
  }
}

}  // namespace

void ClipLibrary::Load(const std::filesystem::path& folder) {
  // Different spellings of a path, such as "a/../audio" and "audio", normally reduce to one key,
  // so the folder is read once.
  std::filesystem::path key = std::filesystem::weakly_canonical(folder);
  if (Lib().folders.count(key)) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error(folder.string() + ": expected a folder of audio recipes");
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the same file report the error on every machine
  // when a name is defined twice.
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
  if (e.clip) return e.clip;
  std::filesystem::path cached = CacheFile(name, e.recipe);
  if (!cached.empty() && e.cachedSamples > 0) {
    // Read when first played; a damaged entry then reads as none, and the clip is made again.
    e.clip = std::make_shared<AudioClip>(
        name, e.cachedSamples, kFrequency, 1,
        [cached, recipe = e.recipe, where = e.where]() -> std::vector<float> {
          if (auto hit = detail::ClipCacheFile::Read(cached, kFrequency, kMaxCachedSamples))
            return std::move(*hit);
          try {
            return MakeAndKeep(recipe, where, cached);
          } catch (const std::exception& ex) {
            Log::Error(std::string("audio: ") + ex.what());  // silence rather than a crash
            return {};
          }
        });
  } else {
    e.clip =
        std::make_shared<AudioClip>(name, MakeAndKeep(e.recipe, e.where, cached), kFrequency, 1);
  }
  return e.clip;
}

void ClipLibrary::Prepare() {
  for (auto& [name, e] : Lib().entries) Get(name)->samples();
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
  // Also forgets the cache folder and the loaded folders, so Load reads them again. Clips still
  // held elsewhere live on through their shared pointers.
  Lib() = Library{};
}

}  // namespace mc
