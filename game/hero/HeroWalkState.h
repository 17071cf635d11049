#pragma once
// The robot on foot (with or without a drawn weapon): one action per step, gait toggles, jumps,
// the landing flag, root-motion walking, wall runs in the air and double-tap evades.
#include "engine/anim/AnimParam.h"
#include "engine/core/Routine.h"
#include "game/hero/HeroState.h"
#include "game/state/PlayerIntent.h"

namespace mc {

class HeroWalkState : public HeroState {
 public:
  using HeroState::HeroState;

  void Step(float dt) override;

  // Along a wall next to the robot while it is in the air.
  void WallRun();
  Routine WallRunCoolDown(float sec);
  // Watches the four direction keys for a second press within `tapSpeed` seconds.
  Routine DoubleTap(float tapSpeed, float coolDown);

 private:
  // False when the chosen action ends the ground step here.
  bool ChooseAction();
  void OnGround(float dt);
  void InAir(float dt);
  void EndOneShots();
  void SettleOffEdge();
  Routine DoubleDirection(bool& windowFlag, bool PlayerIntent::Presses::*press, AnimParam param,
                          float dTapSpeed, float coolDown);

  bool isDoubleTap_ = false;  // a tap watcher is running
  // A double-tap window or cool-down of that direction is running.
  bool is2Fwd_ = false, is2Back_ = false, is2Left_ = false, is2Right_ = false;
  // The direction presses of the steps since the tap watcher last looked (it looks once a frame;
  // a frame may run none or two steps).
  PlayerIntent::Presses tapsSinceLook_;
};

}  // namespace mc
