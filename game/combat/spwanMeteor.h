#pragma once
// A meteor zone: while the robot stays inside its trigger volume, a meteor swarm rains on it
// from the zone's spawn point, at most once every 10 seconds.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace mc {

class spwanMeteor : public Behaviour {
 public:
  static constexpr float kCooldown = 10.f;

  Template meteor;             // scene: the meteor-swarm effect
  Ref<GameObject> spawnPoint;  // scene: where the swarm comes from
  bool isFiringMeteor = false;
  // How far round the robot the meteors of one swarm come down.
  float spread = 7.f;

  int swarmsFired() const { return swarms_; }
  GameObject* lastSwarm() const { return lastSwarm_.get(); }

 protected:
  void OnTriggerStay(Collider* other) override;

 private:
  void Fire(GameObject* robot);
  Routine Cooldown();

  int swarms_ = 0;
  Ref<GameObject> lastSwarm_;
};

}  // namespace mc
