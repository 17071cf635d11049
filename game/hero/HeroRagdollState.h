#pragma once
// The robot as a ragdoll: the limbs' bodies, parked kinematic under the animation until a fall
// or a request lets them go, lie for `ragdollRecoverTime`, then the robot stands up.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/hero/HeroState.h"

namespace mc {

class HeroRagdollState : public HeroState {
 public:
  using HeroState::HeroState;

  // At set-up: every limb's body kinematic and its collider a trigger, its pose kept.
  void ParkLimbs();
  void Enter() override;
  void Step(float dt) override;
  void Exit() override;

 private:
  std::vector<Ref<GameObject>> bones_;  // every object under the robot, itself included
  struct BonePose {
    Ref<GameObject> bone;
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<BonePose> bonePoses_;  // the parked limb poses, restored when it stands up
  float time_ = 0.f;
};

}  // namespace mc
