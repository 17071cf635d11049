#pragma once
// The turning front of a minigun: the barrels spin up while the gun fires and run down after,
// and the muzzle flash (the mesh of the first child) flickers on while it fires. The gun itself
// puts the flash out when it stops.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class MiniGun_FireScript_Handler;

class MiniGunBarrel : public Behaviour {
 public:
  Ref<MiniGun_FireScript_Handler> gun;
  // Degrees per second at full speed, and the seconds it takes to reach it or stop.
  float fullSpeed = 1800.f;
  float spinUp = 0.25f;

  float speed() const { return speed_; }

 protected:
  void LateUpdate() override;

 private:
  float speed_ = 0.f;
  float angle_ = 0.f;
  int frame_ = 0;
};

}  // namespace mc
