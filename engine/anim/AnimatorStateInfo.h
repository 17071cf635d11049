#pragma once
// What an animator reports about the state a layer plays (or fades into).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace mc {

struct AnimatorStateInfo {
  std::string fullPath;  // "Base Layer.WalkTree.TreeW"; empty when there is no state
  std::string tag;
  std::int32_t fullPathHash = 0;
  std::int32_t shortNameHash = 0;
  std::int32_t tagHash = 0;
  // Loops played so far plus the fraction of the current one; keeps growing past 1 on
  // states that do not loop.
  float normalizedTime = 0.f;
  float length = 0.f;           // seconds of one loop at speed 1
  float speed = 1.f;            // the state's own speed
  float speedMultiplier = 1.f;  // its speed parameter, 1 without one
  bool loop = false;

  bool valid() const { return !fullPath.empty(); }
  // Full path, path in the layer or short name (see AnimatorController.h).
  bool IsName(std::string_view name) const { return AnimatorNameMatches(fullPath, name); }
  bool IsTag(std::string_view t) const { return valid() && tag == t; }
};

struct AnimatorTransitionInfo {
  bool valid = false;
  float normalizedTime = 0.f;  // 0..1 through the cross-fade
  float duration = 0.f;        // seconds
};

}  // namespace mc
