#pragma once
// The robot holding on to a climbable (a ladder, a wall, a climbing area): the climb check that
// grabs one, moving along it under the stick, and the ways of letting go.
#include "engine/core/GameObject.h"
#include "game/hero/HeroState.h"

namespace mc {

class HeroClimbState : public HeroState {
 public:
  using HeroState::HeroState;

  void Enter() override;
  void Step(float dt) override;

  // Looks for a climbable above or below as the stick points; sets the hero's climbState.
  void Check();
  // The climb check reaches this far from the ground (the setting as it was at set-up).
  void SetReach(float distance) { cacheDist_ = distance; }
  bool grabbedTop() const { return isTop_; }

 private:
  void LetGo();

  Ref<GameObject> curT_;  // the climbable last grabbed
  bool isTop_ = false;    // it is a top or wall piece
  float cacheDist_ = 3.f;
};

}  // namespace mc
