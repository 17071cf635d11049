#pragma once
// Makes enemies during play from a template: each copy is set up (spawned, hunting if the
// spawner hunts, its patrol) before it is switched on and put to work. The spawner keeps the
// enemies it made until they die, so a battle can tell how many are left.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace mc {

class AI;
class WaypointGroup;

class NPCSpawner : public Behaviour {
 public:
  // The enemy to copy (scene). Enemy templates build their root switched off.
  Template npcTemplate;
  // Copied into each enemy's huntPlayer when set.
  bool huntPlayer = false;
  Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;
  // Where the copies go; empty: under the spawner's own object.
  Ref<GameObject> parent;

  // A new enemy at work at the given pose, or null when the template builds nothing.
  AI* Spawn(const Vector3& position, const Quaternion& rotation);
  // Called by an enemy's death.
  void Remove(AI* npc);
  // The enemies this spawner made that are still alive.
  std::vector<AI*> SpawnedNpcs() const;

 private:
  std::vector<Ref<AI>> spawned_;
};

}  // namespace mc
