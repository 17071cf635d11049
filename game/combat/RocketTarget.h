#pragma once
// The object tagged "Target" that every rocket homes on: it locks on to the living enemy nearest
// the robot's aim (in front of it, within range, in plain sight) and follows that enemy's chest,
// showing its lock mark above it; it keeps the lock while the enemy stays in view. With no
// enemy locked it lies on the robot's aim far ahead, so a rocket flies straight on. After the
// locked enemy dies it stays on that spot a moment, so rockets on their way finish there rather
// than swinging round to another enemy.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class AI;
class GunSight;

class RocketTarget : public Behaviour {
 public:
  Ref<GunSight> sight;       // the robot's aim
  Ref<GameObject> lockMark;  // shown above a locked enemy while the launcher is out
  Ref<GameObject> launcher;
  float range = 70.f;
  // Degrees off the aim within which an enemy is locked, and kept once locked.
  float lockAngle = 25.f;
  float keepAngle = 40.f;
  // How far ahead the free point lies when the aim meets nothing.
  float freeDistance = 400.f;
  float holdAfterKill = 1.f;

  // Looks again now (the late frame does it every frame).
  void Refresh();
  // The enemy locked on, or null.
  GameObject* locked() const { return locked_.get(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override { Refresh(); }

 private:
  bool Lockable(GameObject* enemy, float maxAngle, Vector3& chest) const;
  void Follow(GameObject* enemy, const Vector3& chest);

  Ref<GameObject> locked_;
  bool hasLock_ = false;
  Vector3 lastChest_{0.f};
  double holdUntil_ = -1.0;
};

}  // namespace mc
