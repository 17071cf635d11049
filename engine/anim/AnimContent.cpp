/*
 * Loads animation graphs and clip sets by name on first request and hands the same shared object
 * to later callers. Everything goes through one process-wide cache that also holds the folder
 * path. Clearing it drops only the cache's own references, so objects still held elsewhere stay
 * alive.
 */
#include "engine/anim/AnimContent.h"

#include "engine/core/ContentFile.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace mc {

namespace {
struct Cache {
  std::filesystem::path root = ContentDir() / "anim";
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
  std::map<std::string, std::shared_ptr<const AnimationClipSet>, std::less<>> clips;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}
}  // namespace

const std::filesystem::path& AnimContent::root() {
  return TheCache().root;
}

void AnimContent::SetRoot(std::filesystem::path folder) {
  // Entries are keyed by name alone, so files cached from the old folder would otherwise answer
  // for the new one.
  ClearCache();
  TheCache().root = std::move(folder);
}

std::shared_ptr<const AnimatorController> AnimContent::Controller(std::string_view name) {
  auto& cache = TheCache().controllers;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // Loading comes before the insert: if it throws, nothing is cached and the next request reads
  // the file again.
  auto c = AnimatorController::Load(root() / (std::string(name) + ".json"));
  cache.emplace(std::string(name), c);
  return c;
}

std::shared_ptr<const AnimationClipSet> AnimContent::Clips(std::string_view name) {
  auto& cache = TheCache().clips;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto c = AnimationClipSet::Load(root() / "clips" / (std::string(name) + ".json"));
  cache.emplace(std::string(name), c);
  return c;
}

void AnimContent::LoadAll() {
  auto each = [](const std::filesystem::path& folder, auto load) {
    // With the error code, a folder that can't be opened gives no names instead of an exception.
    std::error_code ec;
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());  // the same first error on every machine
    for (auto& n : names) load(n);
  };
  each(root(), [](const std::string& n) { Controller(n); });
  each(root() / "clips", [](const std::string& n) { Clips(n); });
}

void AnimContent::ClearCache() {
  TheCache().controllers.clear();
  TheCache().clips.clear();
}

}  // namespace mc
