#pragma once
// A meteor swarm: burning rocks launched one after another from its source point that come down
// round a target point, each blowing up where it lands. A blast hurts the robot when it is
// close (reported through MeteorStrike, which the coordinator turns into damage) and the enemies
// caught in it. The swarm removes itself once the last rock is down.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class MeteorSwarm : public Behaviour {
 public:
  using MeteorHit = Delegate<void(float damage)>;
  // A meteor came down close to the robot: the damage it takes.
  static inline WorldEvent<MeteorHit> MeteorStrike;

  // Where the rocks come from and where they come down (set before the swarm starts). With
  // `follow` set, each rock comes down round where that object is as the rock is launched.
  Vector3 source{0.f};
  Vector3 target{0.f};
  Ref<GameObject> follow;
  float spread = 7.f;
  // Seconds over which the rocks are launched, and their speed.
  float launchWindow = 2.5f;
  float speed = 45.f;
  float blastRadius = 5.f;
  // Damage to the robot at the heart of a blast (less towards its edge), and to an enemy.
  float robotDamage = 12.f;
  float enemyDamage = 150.f;
  Template blast;
  // The rocks, built with the swarm and switched off until each one is launched.
  std::vector<Ref<GameObject>> meteors;

  int landedCount() const { return landed_; }
  // Where each rock launched so far comes down.
  std::vector<Vector3> landingPoints() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Fall {
    Vector3 from{0.f}, to{0.f};
    float launch = 0.f;
    bool launched = false;
    bool down = false;
  };
  void Launch(Fall& f);
  void Land(std::size_t i);

  std::vector<Fall> falls_;
  float clock_ = 0.f;
  int landed_ = 0;
};

}  // namespace mc
