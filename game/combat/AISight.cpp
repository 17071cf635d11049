// What the enemy notices of the robot: its gunfire within hearing, and the robot itself in a
// sphere swept from the eye, blocked by what lies on the sight layers.
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/AI.h"

namespace mc {

namespace {
// The hit object is `root` or lies below it.
bool PartOf(const RaycastHit& hit, const GameObject* root) {
  const GameObject* o = hit.gameObject();
  if (!o || !root) return false;
  return o == root || o->transform().IsChildOf(&root->transform());
}
}  // namespace

void AI::CanSeeTarget() {
  GameObject* robot = ActiveRobot();
  GameObject* current = CurrentTarget();
  const Vector3 eye = EyePosition();
  // A switched-off robot (destroyed, or turned into the car) is nobody to see or hear.
  if (robot && !robot->activeInHierarchy()) robot = nullptr;

  // Hearing: a hostile enemy within earshot of the robot's guns turns to where they fire from.
  if ((factionNum != 1 || playerAttacked) && !heardPlayer && !huntPlayer && robot &&
      math::Distance(eye, robot->transform().position()) < listenRange &&
      (!current || current == robot) && HeardGunfire()) {
    heardPlayer = true;
    pursueTarget = true;
    // What it heard it goes to look for, as long as it would search for a robot it lost.
    timeout = Time::time + kSearchTime;
    return;
  }

  if (!robot || current != robot) {
    targetVisible = false;
    return;
  }

  targetPos = robot->transform().position() + robot->transform().up() * targetEyeHeight;
  targetDistance = math::Distance(eye, targetPos);
  targetDirection = math::Normalized(targetPos - eye);
  if (targetDistance > attackRangeAmt) {
    targetVisible = false;
    sightBlocked = true;
    return;
  }

  const float radius = 0.35f * (agent ? agent->radius : 0.5f);
  hits = Physics::SphereCastAll(eye, radius, targetDirection, targetDistance, searchMask,
                                QueryTriggerInteraction::Ignore);
  // Nearest first: whatever stands between the eye and the robot hides it, however the
  // physics query happened to list the hits.
  Physics::SortByDistance(hits);
  sightBlocked = false;

  const bool sinceHit = Time::time - attackedTime > kSearchTime;
  if (!huntPlayer && Time::time > timeout && sinceHit && !heardPlayer &&
      glm::dot(targetDirection, transform().forward()) < -0.45f) {
    playerIsBehind = true;
    sightBlocked = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;

  bool blocked = false;
  const bool friendly = factionNum == 1 && !playerAttacked;
  for (const RaycastHit& hit : hits) {
    const bool robotPart = PartOf(hit, robot);
    if (!robotPart && !PartOf(hit, gameObject())) {
      blocked = true;
      break;
    }
    if (friendly) {
      blocked = true;
      break;
    }
    if (robotPart) {
      attackHit = hit;
      break;
    }
  }
  if (blocked) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }
  pursueTarget = false;
  sightBlocked = false;
  targetVisible = true;
}

}  // namespace mc
