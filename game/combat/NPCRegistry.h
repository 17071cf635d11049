#pragma once
// The enemy registry on the object named "NPC Manager": every enemy adds itself when it starts
// and leaves when it dies. It hands an enemy the robot as its target when the robot comes within
// range, and keeps what every enemy can hear of the robot: whether its guns are firing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class AI;

class NPCRegistry : public Behaviour {
 public:
  static constexpr const char* kObjectName = "NPC Manager";

  // The registry of the running level (on the active "NPC Manager"), or null.
  static NPCRegistry* Find();

  void Add(AI* npc);
  void Remove(AI* npc);
  // The enemies in the list that still exist, in the order they started.
  std::vector<AI*> Npcs() const;

  // Gives `ai` (on `npc`, standing at `position`) the closest target within `range` that its
  // faction fights, filling its target slot, TargetAIComponent, targetEyeHeight and
  // lastVisibleTargetPosition. True when it was given one. The robot is the one target handed
  // out: an enemy in another enemy's slot is never seen, so it would only blind that enemy.
  bool FindClosestTarget(GameObject* npc, AI* ai, const Vector3& position, float range,
                         int faction);

  // The robot's guns are firing (or fired a moment ago).
  bool playerFiring() const;
  // Called by a gun each time it fires; the fire button counts as well while it is held.
  void ReportPlayerGunfire();
  // The fire button pressed (true) or released, as the coordinator passes it on.
  void OnFirePressed(bool pressed);

 protected:
  void OnDisable() override;

 private:
  std::vector<Ref<AI>> npcs_;
  bool fireHeld_ = false;
  double lastGunfire_ = -1e9;
};

}  // namespace mc
