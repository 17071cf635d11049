#pragma once
// Keeps a weapon that sits directly under the robot (where the game looks for "MiniGun",
// "MiniGun2" and "RocketLauncher") on its anchor in the posed rig: a hand or a shoulder. A gun
// with a point to aim at turns its barrel to that point wherever the hand swings, so that both
// guns fire at what the robot faces.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class WeaponMount : public Behaviour {
 public:
  Ref<GameObject> anchor;
  Ref<GameObject> aimAt;

  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  void Follow();
};

}  // namespace mc
