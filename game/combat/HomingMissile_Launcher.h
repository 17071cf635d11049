#pragma once
// A rocket in flight: every late frame it faces the object tagged "Target" exactly and moves a
// fixed step towards it, swept so that it never passes through anything. Its first collision
// (in that sweep, or a body running into it) ends the homing, reports an enemy it struck
// through RocketFired, and blows it up: the explosion is shown, its own sound plays, its body
// and flame go dark, and it is removed 5 s later. A rocket that finds nothing within its
// flight time blows up where it is.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class HomingMissile_Launcher : public Behaviour {
 public:
  using RocketLauncherFired =
      Delegate<void(GameObject* enemy, HomingMissile_Launcher* referenceObject)>;
  // The rocket's body struck an object tagged "Enemy".
  static inline WorldEvent<RocketLauncherFired> RocketFired;

  static constexpr float kRemoveAfter = 5.f;

  // Found when the rocket is created: the object tagged "Target".
  Ref<GameObject> target;
  Template explosion;      // scene
  float velocity = 0.55f;  // scene: metres per late frame
  bool followTarget = true;
  // Seconds of flight after which a rocket that struck nothing blows up in the air.
  float maxFlightTime = 8.f;
  // Radius of the rocket's body, for the sweep that keeps a fast step from passing through.
  float bodyRadius = 0.14f;

  // Removes the rocket at the end of the frame.
  void DestroyGameobject();
  bool exploded() const { return exploded_; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  // Moves `step` metres along the rocket's forward; the first solid thing in the way stops it
  // and is struck.
  void Advance(float step);
  void Impact(GameObject* struck);
  void Explode();

  double launchedAt_ = 0.0;
  bool exploded_ = false;
};

}  // namespace mc
