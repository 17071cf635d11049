#pragma once
// The game's animation data in content/anim/: graphs as "<name>.json", clip sets as
// "clips/<name>.json". Loaded once and shared; a bad file throws AnimationDataError.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace mc {

class AnimContent {
 public:
  // The folder read (the build's content/anim unless set).
  static const std::filesystem::path& root();
  static void SetRoot(std::filesystem::path folder);

  static std::shared_ptr<const AnimatorController> Controller(std::string_view name);
  static std::shared_ptr<const AnimationClipSet> Clips(std::string_view name);
  // Loads every graph and clip set of the folder, so that a bad file stops the game when it
  // starts, including the files that only some pieces of the game play.
  static void LoadAll();
  static void ClearCache();
};

}  // namespace mc
