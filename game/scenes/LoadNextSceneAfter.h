#pragma once
// Start-up plumbing: loads the next scene of the build order after a pause.
#include "engine/core/Behaviour.h"

namespace mc {

class LoadNextSceneAfter : public Behaviour {
 public:
  float seconds = 1.f;
  void Start() override;
};

}  // namespace mc
