#pragma once
// Clips of the legacy clip player, usually loaded as a set from a JSON file of content/anim/:
//   {"name": "...", "poses": {...}, "clips": [{"name": "walk", "length": 1, "wrapMode": "Loop",
//     "pose": "walk", "events": [{"time": 0.5, "function": "Step"}]}]}
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationDataError.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/PoseCycle.h"

namespace mc {

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationEvent> events;  // sorted by time
  std::optional<PoseCycle> pose;
};

class AnimationClipSet {
 public:
  // Throws AnimationDataError naming the file, the field and what was expected.
  static std::shared_ptr<const AnimationClipSet> Load(const std::filesystem::path& file);
  static std::shared_ptr<const AnimationClipSet> Parse(std::string_view jsonText,
                                                       const std::string& label);

  const std::string& name() const { return name_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const AnimationClip* Find(std::string_view name) const;

 private:
  friend struct ClipSetParser;
  std::string name_;
  std::vector<AnimationClip> clips_;
};

}  // namespace mc
