/*
 * Builds an enemy from the template, configures it while switched off, then enables it and starts
 * it through SpawnNPC. The list of spawned enemies holds references that can go null; Spawn and
 * Remove purge those, and SpawnedNpcs skips them.
 */
#include "game/combat/NPCSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/combat/AI.h"
#include "game/combat/WaypointGroup.h"

namespace mc {

AI* NPCSpawner::Spawn(const Vector3& position, const Quaternion& rotation) {
  Transform* under = parent ? &parent->transform() : &transform();
  GameObject* copy = Instantiate(npcTemplate, position, rotation, under);
  if (!copy) return nullptr;
  AI* ai = copy->GetComponentInChildren<AI>(true);
  if (!ai) {
    Log::Error("spawner: template '" + npcTemplate.name + "' has no enemy behaviour");
    Destroy(copy);
    return nullptr;
  }
  // Set up before the first enabling, so that the enemy does not start itself.
  if (copy->activeSelf()) copy->SetActive(false);
  ai->spawned = true;
  // Only ever switches hunting on: a template that already hunts keeps doing so.
  if (huntPlayer) ai->huntPlayer = true;
  ai->waypointGroup = waypointGroup;
  ai->firstWaypoint = firstWaypoint;
  ai->standWatch = false;
  ai->walkOnPatrol = false;
  ai->spawner = this;
  // The fields above must be set by now, because enabling can run the enemy's own start-up code.
  copy->SetActive(true);
  ai->SpawnNPC();
  std::erase_if(spawned_, [](const Ref<AI>& r) { return !r; });
  spawned_.push_back(ai);
  return ai;
}

void NPCSpawner::Remove(AI* npc) {
  std::erase_if(spawned_, [npc](const Ref<AI>& r) { return !r || r.get() == npc; });
}

std::vector<AI*> NPCSpawner::SpawnedNpcs() const {
  std::vector<AI*> out;
  for (const Ref<AI>& r : spawned_)
    if (r) out.push_back(r.get());
  return out;
}

}  // namespace mc
