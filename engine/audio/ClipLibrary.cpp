#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/audio/detail/Synth.h"

namespace mc {
namespace {

struct Entry {
  nlohmann::json recipe;
  std::string where;  // "file: name", for messages
  AudioClipPtr clip;
};

struct Library {
  std::map<std::string, Entry> entries;
  std::set<std::filesystem::path> folders;
};

Library& Lib() {
  static Library lib;
  return lib;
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
    // Check the recipe now, so a bad file stops the game at start-up, not mid-level.
    detail::Synthesize(recipe, 8000, where);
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
  if (!e.clip)
    e.clip = std::make_shared<AudioClip>(name, detail::Synthesize(e.recipe, kFrequency, e.where),
                                         kFrequency, 1);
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

void ClipLibrary::Clear() {
  Lib() = Library{};
}

}  // namespace mc
