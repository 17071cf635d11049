#pragma once
// Runs every enabled Animator and Animation of the world once per frame, in the frame's
// animation phase (after Update and the timed sequences, before LateUpdate). Add one to the
// world: World::current().AddSystem(&animationSystem).
#include <cstddef>

#include "engine/core/System.h"

namespace mc {

class AnimationSystem : public System {
 public:
  void Animate() override;

  static std::size_t animatorCount();
  static std::size_t animationCount();
};

}  // namespace mc
