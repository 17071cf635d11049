#pragma once
// One of the robot's ways of moving (walking, flying, climbing, swimming, lying as a ragdoll)
// behind the HeroCtrl façade: entered and left as `HeroCtrl::baseState` changes, stepped on
// each physics step while it lasts. Each keeps the fields only it uses; what the states share
// (input, the grounded test, the body, the animator) stays on HeroCtrl.
namespace mc {

class HeroCtrl;

class HeroState {
 public:
  explicit HeroState(HeroCtrl& hero) : hero_(hero) {}
  virtual ~HeroState() = default;
  HeroState(const HeroState&) = delete;
  HeroState& operator=(const HeroState&) = delete;

  virtual void Enter() {}
  virtual void Step(float dt) = 0;
  virtual void Exit() {}

 protected:
  HeroCtrl& hero_;
};

}  // namespace mc
