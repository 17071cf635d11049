#pragma once
// An enemy's hit points: it takes the damage of the robot's guns and rockets, turns the enemy on
// whoever hurt it, and carries out its death (a body left in its place, the kill reported, the
// enemy removed). An enemy dies once: later hits are ignored.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class AI;
class ParticleSystem;
class Rigidbody;

class EnemyDamage : public Behaviour {
 public:
  using EnemyDied = Delegate<void()>;
  // Raised once for every enemy that dies.
  static inline WorldEvent<EnemyDied> EnemyKilled;

  float hitPoints = 100.f;  // scene; 0 means dead
  float initialHitPoints = 0.f;
  int hitCount = 0;
  int Value = 0;
  // The dead body left in the enemy's place; its first child is switched on at the death.
  Template deadReplacement;
  // Only whether it is set matters: a death then sounds through the sound manager.
  AudioClipPtr dieSound;
  // The physics bodies under the enemy, found when enabled; two or more fall as a ragdoll.
  std::vector<Ref<Rigidbody>> bodies;
  // Shown at every hit: sparks off a robot, a puff off a criminal (optional).
  Ref<ParticleSystem> hitEffect;

  // Damage from the robot (isPlayer), another enemy or an explosion. `attacker` is the object
  // that did it; `hitBody` and `bodyForce` push a struck body of a ragdoll.
  void ApplyDamage(float damage, const Vector3& attackDir, const Vector3& attackerPos,
                   GameObject* attacker, bool isPlayer, bool isExplosion,
                   Rigidbody* hitBody = nullptr, float bodyForce = 0.f);
  bool dead() const { return hitPoints <= 0.f; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void TurnOnAttacker(AI* ai, GameObject* attacker, bool isPlayer);
  void ShowHit();
  void Die(const Vector3& awayFrom);
  void RagdollDeath(Rigidbody* hitBody, const Vector3& push);
  void LeaveRegistries(AI* ai);

  bool ragdollActive_ = false;
};

}  // namespace mc
