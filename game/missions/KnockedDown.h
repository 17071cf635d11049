#pragma once
// Brings a person who is knocked down to the ground. The people's fall turns the hips flat but
// leaves them at standing height, so while the animator's "Stumble" holds, the hips sink to
// lie on the road, and rise again when it is let go.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Animator;

class KnockedDown : public Behaviour {
 public:
  Ref<GameObject> hips;        // scene: the rig's "rootBone"
  float lyingHeight = 0.14f;   // the hips over the ground when down
  float secondsToFall = 0.7f;  // from standing to lying

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Animator> animator_;
  float standingHeight_ = 0.9f;
};

}  // namespace mc
