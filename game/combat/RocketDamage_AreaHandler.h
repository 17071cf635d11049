#pragma once
// A blast volume round an enemy (or a piece of scenery): a rocket entering it blows up there.
// Round an enemy it also takes 200 hit points off that enemy; either way the rocket goes dark
// with the blast sound and is removed a second later.
#include "engine/core/Behaviour.h"

namespace mc {

class RocketDamage_AreaHandler : public Behaviour {
 public:
  static constexpr float kAreaDamage = 200.f;
  static constexpr float kRemoveAfter = 1.f;

  // Scene: the volume belongs to an enemy whose damage component is on it or above it.
  bool isEnemy = false;

 protected:
  void Awake() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  void RemoveMissile(GameObject* rocket);
};

}  // namespace mc
