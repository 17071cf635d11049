/*
 * Keeps the enemies' list and the signs of the robot's gunfire, and hands out the robot as a
 * target. Entries gone null are skipped by Npcs and erased as others come or go. FindClosestTarget
 * ignores the list and uses the robot reference the enemy carries.
 */
#include "game/combat/NPCRegistry.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/combat/AI.h"
#include "game/state/PlayerIntent.h"

namespace mc {

namespace {
// How long a shot stays in the air for the enemies' ears.
constexpr double kGunfireEcho = 0.5;
}  // namespace

NPCRegistry* NPCRegistry::Find() {
  GameObject* manager = GameObject::Find(kObjectName);
  return manager ? manager->GetComponent<NPCRegistry>() : nullptr;
}

void NPCRegistry::OnDisable() {
  // Only the held button is cleared; a shot already reported still counts until its echo ends.
  fireHeld_ = false;
}

void NPCRegistry::OnFirePressed(bool pressed) {
  fireHeld_ = pressed;
}

void NPCRegistry::ReportPlayerGunfire() {
  lastGunfire_ = Time::time;
}

bool NPCRegistry::playerFiring() const {
  // With the button up and the last shot at 10.0 s, this stays true through 10.5 s.
  return fireHeld_ || PlayerIntent::Current().fire || Time::time - lastGunfire_ <= kGunfireEcho;
}

void NPCRegistry::Add(AI* npc) {
  if (!npc) return;
  for (const Ref<AI>& r : npcs_)
    if (r.get() == npc) return;
  std::erase_if(npcs_, [](const Ref<AI>& r) { return !r; });
  npcs_.push_back(npc);
}

void NPCRegistry::Remove(AI* npc) {
  std::erase_if(npcs_, [npc](const Ref<AI>& r) { return !r || r.get() == npc; });
}

std::vector<AI*> NPCRegistry::Npcs() const {
  std::vector<AI*> out;
  for (const Ref<AI>& r : npcs_)
    if (r) out.push_back(r.get());
  return out;
}

bool NPCRegistry::FindClosestTarget(GameObject* /*npc*/, AI* ai, const Vector3& position,
                                    float range, int faction) {
  if (!ai) return false;
  // Only a side at war with the robot takes it on: faction 1 once the robot has attacked it.
  if (faction == 1 && !ai->playerAttacked) return false;
  GameObject* robot = ai->playerTransform.get();
  if (!robot || !robot->activeInHierarchy()) return false;
  const Transform& t = robot->transform();
  if (math::Distance(position, t.position()) > range) return false;
  // Nothing is written before this point, so a refused call leaves the enemy's earlier target in
  // place.
  ai->SetCurrentTarget(robot);
  ai->TargetAIComponent = nullptr;
  ai->targetEyeHeight = 0.5f;
  ai->lastVisibleTargetPosition = t.position() + t.up() * 0.5f;
  return true;
}

}  // namespace mc
