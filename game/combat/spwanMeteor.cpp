/*
 * While a collider stays in the zone, each contact report is tested for the player; a match spawns
 * a swarm that follows the robot and shuts the zone through isFiringMeteor, until the Cooldown
 * routine opens it again.
 */
#include "game/combat/spwanMeteor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/MeteorSwarm.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
constexpr RoutineId kCooldownRoutine{"Cooldown"};
}  // namespace

void spwanMeteor::OnTriggerStay(Collider* other) {
  if (isFiringMeteor || !other) return;
  Rigidbody* body = other->attachedRigidbody();
  // A robot may be built of several colliders, so the tag is looked for on the object that carries
  // their rigidbody.
  GameObject* who = body ? body->gameObject() : other->gameObject();
  if (!who || !who->CompareTag(Tags::Player)) return;
  Fire(who);
}

void spwanMeteor::Fire(GameObject* robot) {
  if (!meteor || !spawnPoint) return;
  const Vector3 from = spawnPoint->transform().position();
  GameObject* swarm = Instantiate(meteor, from, Quaternion{1, 0, 0, 0});
  if (!swarm) return;
  // The effect's source is the spawn point; it comes down round the robot, wherever it goes.
  if (auto* rain = swarm->GetComponent<MeteorSwarm>()) {
    rain->source = from;
    rain->target = robot->transform().position();
    rain->follow = robot;
    rain->spread = spread;
  }
  lastSwarm_ = swarm;
  ++swarms_;
  isFiringMeteor = true;
  StartRoutine(kCooldownRoutine, Cooldown());
}

Routine spwanMeteor::Cooldown() {
  co_await WaitForSeconds(kCooldown);
  isFiringMeteor = false;
}

}  // namespace mc
