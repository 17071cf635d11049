#pragma once
// Keeps a weapon that sits directly under the robot (where the game looks for "MiniGun",
// "MiniGun2" and "RocketLauncher") on its anchor in the posed rig: a hand or a shoulder.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class WeaponMount : public Behaviour {
 public:
  Ref<GameObject> anchor;

  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  void Follow();
};

}  // namespace mc
