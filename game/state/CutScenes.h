#pragma once
// Whether a staged scene's camera is on air. Each cut-scene camera counts itself in while it is
// enabled; the HUD steps aside, the objective waits and nothing hurts the robot until the last
// one is off. A scene that is unloaded disables its cameras, so the count starts each level at 0;
// each world keeps its own count.
#include "engine/core/WorldEvent.h"
#include "engine/core/WorldField.h"

namespace mc {

class CutScenes {
 public:
  using Changed = Delegate<void(bool running)>;
  // Raised when the first camera comes on and when the last one goes off.
  static inline WorldEvent<Changed> OnRunningChanged;

  static bool Running() { return onAir_ > 0; }
  static void CameraOn() {
    if (++onAir_ == 1) OnRunningChanged(true);
  }
  static void CameraOff() {
    if (onAir_ == 0) return;
    if (--onAir_ == 0) OnRunningChanged(false);
  }

 private:
  struct OnAir {
    int cameras = 0;
  };
  static inline WorldField<&OnAir::cameras> onAir_;
};

}  // namespace mc
