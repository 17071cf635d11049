// The enemy's lifecycle and its travel orders: enabling, the first frame, putting it to work,
// travel and the animation that goes with a speed.
#include "game/combat/AI.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/EnemyAnimParams.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/WaypointGroup.h"
#include "game/services/SoundManager.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// Grows the list so that index is valid and never shrinks it: size 1 with index 3 becomes size 4.
// A negative index changes nothing, so callers still have to guard against it.
template <class T>
void EnsureSlot(std::vector<T>& list, int index) {
  if (index >= 0 && static_cast<int>(list.size()) <= index)
    list.resize(static_cast<std::size_t>(index) + 1);
}
}  // namespace

// ---------------------------------------------------------------- slots and helpers

GameObject* AI::CurrentTarget() const {
  // Value picks the slot in both target and playerObj; a slot not yet made reads as no target.
  if (Value < 0 || Value >= static_cast<int>(target.size())) return nullptr;
  return target[static_cast<std::size_t>(Value)].get();
}

void AI::SetCurrentTarget(GameObject* t) {
  EnsureSlot(target, Value);
  if (Value >= 0) target[static_cast<std::size_t>(Value)] = t;
}

GameObject* AI::ActiveRobot() const {
  if (Value < 0 || Value >= static_cast<int>(playerObj.size())) return nullptr;
  return playerObj[static_cast<std::size_t>(Value)].get();
}

Vector3 AI::EyePosition() const {
  return transform().position() + upVec * eyeHeight;
}

// Two conditions hold an attack open: the firing sequence has not finished, or attackTime still
// lies ahead. SetSpeed and IdlePose use this to avoid forcing the idle flag on during a shot.
bool AI::Attacking() const {
  return !attackFinished || Time::time < attackTime;
}

float AI::EffectsVolume() const {
  // The enemies' own voices and steps follow the player's effects volume too.
  return SoundManager::instance ? SoundManager::instance->soundValue : 1.f;
}

// Reuses a child of that name if it already carries a source, so enabling the enemy again does not
// pile up holders. A reused source keeps its settings; volume applies only to a new one.
AudioSource* AI::MakeSource(const char* name, float volume) {
  if (Transform* existing = transform().Find(name))
    if (auto* source = existing->gameObject()->GetComponent<AudioSource>()) return source;
  auto* holder = GameObject::Create(name, &transform());
  auto* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->volume = volume;
  source->pitch = 1.f;
  source->spatialBlend = 1.f;
  source->maxDistance = 10.f;
  source->rolloffMode = AudioRolloffMode::Linear;
  return source;
}

// ---------------------------------------------------------------- lifecycle

void AI::OnEnable() {
  Value = PlayerPrefs::GetInt("Active", 0);
  if (Value < 0) Value = 0;
  myTransform = gameObject();
  upVec = math::Up;
  startPosition = transform().position();
  // Dated before game time zero, so an enemy that has not been hit starts with its last hit at
  // least sixteen seconds old for UpdateSightRange.
  attackedTime = -16.0;
  timeout = 0.0;
  // Puts the last joke two clip lengths in the past, so it does not count as still playing.
  if (jokeFx) jokePlaying = -2.0 * jokeFx->length();
  // Sequences cut off by a switch-off leave nothing half done behind.
  attackFinished = true;
  turning = false;
  cancelRotate = false;

  footstepsFx = MakeSource("FootstepsFx", footStepVol);
  vocalFx = MakeSource("VocalFx", vocalVol);
  searchMask = Layers::EnemySightMask;

  // With no separate model the enemy animates itself, and SpawnNPC then skips the routine that
  // turns the model.
  if (!objectWithAnims) objectWithAnims = gameObject();
  if (useMecanim) {
    AnimatorComponent = objectWithAnims->GetComponent<Animator>();
  } else if ((AnimationComponent = objectWithAnims->GetComponent<Animation>())) {
    Animation& a = *AnimationComponent;
    a.SetWrapMode(WrapMode::Loop);
    const std::pair<const char*, float> speeds[] = {
        {"idle", 1.f}, {"walk", walkAnimSpeed}, {"run", runAnimSpeed}, {"shoot", shootAnimSpeed}};
    for (const auto& [clip, speed] : speeds) {
      AnimationState* s = a[clip];
      if (!s) continue;
      s->speed = speed;
      // The shot plays once over the moving clips, which share the layer below it.
      if (std::string_view(clip) == "shoot") {
        s->wrapMode = WrapMode::Once;
      } else {
        s->layer = -1;
      }
    }
    // A flinch plays once over everything else.
    if (AnimationState* hit = a["hit"]) {
      hit->layer = 1;
      hit->wrapMode = WrapMode::Once;
    }
    a.Stop();
  }

  // Both slots must exist before the direct indexing below.
  EnsureSlot(playerObj, Value);
  EnsureSlot(target, Value);
  // A robot already assigned to the slot is kept; the tag search only fills an empty one.
  if (!ActiveRobot())
    playerObj[static_cast<std::size_t>(Value)] = GameObject::FindWithTag(Tags::Player);
  playerTransform = ActiveRobot();
  SetCurrentTarget(playerTransform.get());

  attackComponent = GetComponent<EnemyAttack>();
  damageComponent = GetComponent<EnemyDamage>();
  agent = GetComponent<NavMeshAgent>();
  if (agent) {
    agent->speed = runSpeed;
    agent->acceleration = 60.f;
  }
  attackRangeAmt = attackRange;

  if (AnimatorComponent) {
    AnimatorComponent->SetBool(EnemyAnim::Idle, true);
    AnimatorComponent->SetBool(EnemyAnim::Run, false);
    AnimatorComponent->SetBool(EnemyAnim::Attacking, false);
  } else {
    CrossFade("idle");
  }

  // SpawnNPC starts its behaviour routines without stopping earlier ones, so all are cleared first
  // to keep two from running side by side.
  if (!spawned) {
    StopAllRoutines();
    SpawnNPC();
  }
}

void AI::Start() {
  GameObject* manager = GameObject::Find(NPCRegistry::kObjectName);
  NPCMgrObj = manager;
  if (manager)
    if (auto* registry = manager->GetComponent<NPCRegistry>()) registry->Add(this);
  // The enemy stays when the draw is no higher than the chance: with 0.8, a draw of 0.5 keeps it
  // and 0.9 removes it.
  if (Random::value() > randomSpawnChance) Destroy(gameObject());
}

// Needs an agent standing on the navigation mesh; otherwise it logs a line and starts no routine.
// After the common routines it takes one of three courses: hunting the robot, standing watch, or
// patrolling.
void AI::SpawnNPC() {
  if (!agent || !agent->isOnNavMesh()) {
    Log::Info(kOffMeshLine);
    return;
  }
  spawnTime = Time::time;
  StopRoutine(kPlayFootSteps);
  StartRoutine(kPlayFootSteps, PlayFootSteps());
  if (objectWithAnims && objectWithAnims.get() != gameObject()) {
    StopRoutine(kUpdateModelYaw);
    StartRoutine(kUpdateModelYaw, UpdateModelYaw());
  }

  if (huntPlayer) {
    GameObject* robot = ActiveRobot();
    playerTransform = robot;
    SetCurrentTarget(robot);
    factionNum = 2;
    targetEyeHeight = 0.5f;
    if (robot)
      lastVisibleTargetPosition = robot->transform().position() + robot->transform().up() * 0.5f;
    // attackRangeAmt was copied from the old range in OnEnable, so it follows this one once
    // UpdateSightRange runs.
    attackRange = 2048.f;
    StartRoutine(kAttackTarget, AttackTarget());
    // Set before the order below, because TravelToPoint takes its speed from speedAmt.
    speedAmt = runSpeed;
    if (robot) TravelToPoint(robot->transform().position());
    return;
  }

  // firstWaypoint counts from one, the group from zero: 3 asks for At(2). Without a group the
  // enemy stands watch where it was enabled.
  GameObject* first = waypointGroup ? waypointGroup->At(firstWaypoint - 1) : nullptr;
  if (standWatch || !first) {
    TravelToPoint(startPosition);
    StartRoutine(kStandWatch, StandWatch());
    return;
  }
  curWayPoint = first;
  speedAmt = runSpeed;
  // The first waypoint replaces the place of enabling as the start position.
  startPosition = first->transform().position();
  TravelToPoint(startPosition);
  StartRoutine(kPatrol, Patrol());
}

// ---------------------------------------------------------------- travel

void AI::TravelToPoint(const Vector3& position) {
  // Orders given during a shot are dropped: the enemy stands while it fires.
  if (!attackFinished || !agent) return;
  agent->SetDestination(position);
  agent->isStopped = false;
  agent->speed = speedAmt;
  // Comes after SetDestination, since SetSpeed shows movement only when the agent has a path.
  SetSpeed(speedAmt);
}

// Ignores the point passed in and heads for the robot's present position, and only when the robot
// is the current target. Otherwise it clears the damage alert and its timeout and gives no travel
// order.
void AI::SearchTarget(const Vector3& /*position*/) {
  if (!attackFinished) return;
  GameObject* robot = ActiveRobot();
  GameObject* current = CurrentTarget();
  if (!current || current != robot) {
    damaged = false;
    timeout = 0.0;
    return;
  }
  // A hunter keeps the speed and destination it already has.
  if (!huntPlayer) {
    speedAmt = runSpeed;
    TravelToPoint(robot->transform().position());
  }
}

void AI::StopAgent() {
  if (agent) agent->isStopped = true;
}

void AI::CrossFade(const char* clip) {
  // A clip the model lacks is skipped, so callers may ask for one without checking.
  if (AnimationComponent && (*AnimationComponent)[clip]) AnimationComponent->CrossFade(clip, 0.3f);
}

// Matches animation and step timing to a speed, without moving the agent. A positive speed without
// a path still shows idle, so the enemy does not run on the spot.
void AI::SetSpeed(float speed) {
  const bool path = agent && agent->hasPath();
  Animator* anim = AnimatorComponent.get();
  if (speed > 0.f && path) {
    if (anim) {
      anim->SetBool(EnemyAnim::Attacking, false);
      anim->SetBool(EnemyAnim::Run, true);
      anim->SetBool(EnemyAnim::Idle, false);
    }
    // A speed equal to walkSpeed still walks; only a higher one runs.
    if (speed > walkSpeed) {
      CrossFade("run");
      stepInterval = runStepTime;
    } else {
      CrossFade("walk");
      stepInterval = walkStepTime;
    }
    return;
  }
  if (anim) {
    // During an attack Idle goes off and Attacking is left alone, so the firing pose is not cut
    // short.
    const bool resting = !Attacking();
    anim->SetBool(EnemyAnim::Idle, resting);
    if (resting) anim->SetBool(EnemyAnim::Attacking, false);
    anim->SetBool(EnemyAnim::Run, false);
  }
  CrossFade("idle");
  stepInterval = -1.f;
}

void AI::IdlePose() {
  if (AnimatorComponent) {
    if (!Attacking()) AnimatorComponent->SetBool(EnemyAnim::Idle, true);
    AnimatorComponent->SetBool(EnemyAnim::Run, false);
  } else {
    CrossFade("idle");
  }
}

// Leaves speedAmt at zero, so a later TravelToPoint gets the enemy moving only if speedAmt is
// raised first.
void AI::StandIdle(bool walkToo) {
  speedAmt = 0.f;
  StopAgent();
  SetSpeed(0.f);
  IdlePose();
  if (walkToo && AnimatorComponent) AnimatorComponent->SetBool(EnemyAnim::Walk, false);
}

// Walks the group to its end and back, with countBackwards remembering the direction between
// calls. Four waypoints from index 0 give 1, 2, 3, 2, 1, 0, 1, so neither end is visited twice
// running.
GameObject* AI::PickNextWaypoint(GameObject* /*currentWaypoint*/, int curWaypointNumber) {
  if (!waypointGroup) return nullptr;
  const int last = waypointGroup->count() - 1;
  int next;
  if (!countBackwards) {
    if (curWaypointNumber < last) {
      next = curWaypointNumber + 1;
    } else {
      next = curWaypointNumber - 1;
      countBackwards = true;
    }
  } else if (curWaypointNumber > 0) {
    next = curWaypointNumber - 1;
  } else {
    next = 1;
    countBackwards = false;
  }
  return waypointGroup->At(next);
}

// For kSearchTime seconds after a hit the reach is sixfold, so a range of 20 becomes 120. It is
// worked out from attackRange each time, so repeated calls do not compound it.
void AI::UpdateSightRange() {
  const bool recentlyHit = Time::time - attackedTime < kSearchTime;
  attackRangeAmt = recentlyHit ? attackRange * 6.f : attackRange;
}

// Without a registry nothing is heard.
bool AI::HeardGunfire() const {
  auto* registry = NPCMgrObj ? NPCMgrObj->GetComponent<NPCRegistry>() : nullptr;
  return registry && registry->playerFiring();
}

// Passes attackRangeAmt, not attackRange, so the wider reach after a hit counts here once
// UpdateSightRange has set it.
void AI::AskRegistryForTarget() {
  if (!NPCMgrObj) return;
  if (auto* registry = NPCMgrObj->GetComponent<NPCRegistry>())
    registry->FindClosestTarget(gameObject(), this, transform().position(), attackRangeAmt,
                                factionNum);
}

}  // namespace mc
