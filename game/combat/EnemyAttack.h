#pragma once
// An enemy's gun. One attack is a short burst aimed at the robot's chest; every shot leaves the
// muzzle inside a cone that widens with the distance the robot moves across the line of fire,
// shows a muzzle flash and a tracer, sounds through the sound manager, and reports each hit on
// the robot with its damage (between damage and twice that).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class ParticleSystem;

class EnemyAttack : public Behaviour {
 public:
  using ConsumeHealth = Delegate<void(float damage)>;
  // Raised for every shot that strikes the robot, with the damage it takes.
  static inline WorldEvent<ConsumeHealth> ConsumePlayerHealth;

  int Value = 0;
  std::vector<Ref<GameObject>> playerObj;  // by robot index; an empty entry: the "Player"
  float damage = 2.f;                      // scene
  float damageAmt = 0.f;
  int shotsFired = 0;  // in the current burst
  float force = 0.f;   // scene: push given to a struck body

  // How the gun fires (scene).
  int burstShots = 3;
  float burstInterval = 0.1f;
  // Degrees of the cone around the aim line for a target at rest, and the extra degrees for
  // every metre per second it moves across the line.
  float spread = 3.f;
  float movingSpread = 0.8f;
  float range = 60.f;
  // Height above the robot's feet that the gun aims at.
  float aimHeight = 1.1f;
  Ref<GameObject> muzzle;       // where shots leave the gun; empty: 1.3 m above the enemy
  Ref<GameObject> muzzleFlash;  // shown for a moment at each shot
  Ref<GameObject> tracer;       // a unit-long streak, stretched along each shot
  Ref<ParticleSystem> impact;   // dust where a shot strikes

  // One attack: the burst at the robot playerObj[Value].
  void Fire();
  // One shot of it now; true when it struck the robot.
  bool FireShot();
  // Shots of every burst so far that struck the robot, and all shots fired.
  int robotHits() const { return robotHits_; }
  int totalShots() const { return totalShots_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  Routine Burst();
  GameObject* Robot();
  Vector3 Aim(const Vector3& from, const GameObject& robot) const;
  void ShowShot(const Vector3& from, const Vector3& to);

  int robotHits_ = 0;
  int totalShots_ = 0;
};

}  // namespace mc
