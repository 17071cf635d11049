#pragma once
// On an explosion: shakes the gameplay camera as the blast goes off, hard when it is close and
// not at all beyond `reach`.
#include "engine/core/Behaviour.h"

namespace mc {

class BlastShake : public Behaviour {
 public:
  float strength = 0.35f;  // the shake at the blast itself
  float reach = 45.f;      // metres

  // The shake a blast at `distance` metres gives (0 beyond reach).
  float ShakeAt(float distance) const;

 protected:
  void Start() override;
};

}  // namespace mc
