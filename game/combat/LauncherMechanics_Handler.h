#pragma once
// The robot's rocket launcher: each press of the player's rocket (or a call) launches one homing
// rocket (a frame later, with its sound) and disables the rocket button for 10 s, announced
// through SetRocketButton.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class LauncherMechanics_Handler : public Behaviour {
 public:
  using SetRocketFireButton = Delegate<void(bool check)>;
  // False at each launch, true 10 s after it.
  static inline WorldEvent<SetRocketFireButton> SetRocketButton;

  static constexpr float kReArmSeconds = 10.f;

  // Scene.
  Ref<GameObject> rocketSpawn_Point;
  Template rocket;

  // Launches one rocket.
  void rocketLauncher_Clicked();
  // The last rocket this launcher made (empty once it is gone).
  GameObject* lastRocket() const { return lastRocket_.get(); }
  int launches() const { return launches_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Routine ReArm(float wait);
  Routine Fire();

  // The game time at which the button comes back, while a re-arm is due.
  double reArmAt_ = -1.0;
  Ref<GameObject> lastRocket_;
  int launches_ = 0;
};

}  // namespace mc
