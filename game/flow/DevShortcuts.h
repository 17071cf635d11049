#pragma once
// Testers' shortcuts, only with --dev: F9 completes the level as its last kill would, F10
// destroys the robot, F8 swaps the flying car's controller for the simpler touch flight and
// back. They go through the same paths as play does.
#include "engine/core/Behaviour.h"

namespace mc {

class GamePlayManager;

class DevShortcuts : public Behaviour {
 public:
  static inline bool enabled = false;
  Ref<GamePlayManager> gameplay;

  void Update() override;

 private:
  void SwapCarFlight();
};

}  // namespace mc
