#pragma once
// The game's synthesised clips by name. Recipes are read from the JSON files of a folder
// (content/audio); each clip is synthesised the first time it is asked for and then kept for
// the rest of the run (and, with a cache folder, for later runs).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace mc {

class ClipLibrary {
 public:
  static constexpr int kFrequency = 44100;

  // Reads every *.json file of `folder`: {"clips": {"name": recipe, ...}}. A bad file throws
  // std::runtime_error with one line naming the file, the field and what was expected.
  // Loading the same folder again does nothing.
  static void Load(const std::filesystem::path& folder);
  static bool Has(const std::string& name);
  // The clip, synthesised on first use, or, when the cache holds it, read from there when it is
  // first played. Throws std::runtime_error for an unknown name or a recipe that does not
  // render.
  static AudioClipPtr Get(const std::string& name);
  // Synthesises (or reads) every clip now, so the first use costs nothing in play.
  static void Prepare();
  static std::vector<std::string> Names();
  // Keeps synthesised clips in `folder` between runs, keyed by their recipe and this build of
  // the synthesiser, so a later start reads them instead of synthesising again. Empty: no
  // folder (the default). A damaged or unwritable cache only costs the synthesis.
  static void SetCacheFolder(const std::filesystem::path& folder);
  // Forgets recipes and clips (tests).
  static void Clear();
};

}  // namespace mc
