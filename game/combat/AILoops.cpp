// The enemy's timed sequences: watching its post, patrolling, attacking, a shot, a turn, its
// footsteps and the yaw of a separate model.
#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyAnimParams.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/WaypointGroup.h"

namespace mc {

namespace {
bool Passed(double until) {
  return Time::time > until;
}

Vector3 PositionOf(const GameObject* o) {
  return o->transform().position();
}
}  // namespace

// ---------------------------------------------------------------- watch

Routine AI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    UpdateSightRange();
    CanSeeTarget();
    // The loop waits for the whole attack to return, so the walking below never competes with a
    // fight. With nothing seen or heard, the registry is asked instead.
    if ((CurrentTarget() && targetVisible) || heardPlayer || heardTarget)
      co_await StartRoutine(kAttackTarget, AttackTarget());
    else
      AskRegistryForTarget();

    // Shoot sets attackTime two seconds ahead, so a shot fired at 10.0 keeps the enemy from
    // walking off until the clock has passed 12.0.
    if (Passed(attackTime)) {
      const Vector3 here = transform().position();
      GameObject* robot = ActiveRobot();
      // An ordered run outranks following here. In both cases startPosition is the goal: the post,
      // or the spot GoToPosition stored.
      if (!followPlayer || orderedMove) {
        if (math::Distance(here, startPosition) > pickNextDestDist) {
          speedAmt = orderedMove ? runSpeed : walkSpeed;
          TravelToPoint(startPosition);
        } else {
          StandIdle(true);
        }
      } else if (robot && math::Distance(here, PositionOf(robot)) > pickNextDestDist) {
        // Two distances keep the gait from flickering. With pickNextDestDist at 2.5, the enemy
        // runs beyond 5, and between 2.5 and 5 it walks only once more than 2 s have gone by since
        // it was last that far away.
        if (math::Distance(here, PositionOf(robot)) > pickNextDestDist * 2.f) {
          speedAmt = runSpeed;
          lastRunTime = Time::time;
        } else if (Time::time - lastRunTime > 2.0) {
          speedAmt = walkSpeed;
        }
        TravelToPoint(PositionOf(robot));
      } else {
        StandIdle(true);
      }
    }
    co_await WaitForSeconds(kCycle);
  }
}

// ---------------------------------------------------------------- patrol

Routine AI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    // An index of -1 covers the missing group. Whatever the cause, without a usable waypoint the
    // enemy falls back to standing watch, and this sequence ends so that only one of the two
    // steers it.
    const int n = waypointGroup ? waypointGroup->IndexOf(curWayPoint.get()) : -1;
    if (!curWayPoint || !waypointGroup || n < 0) {
      StartRoutine(kStandWatch, StandWatch());
      co_return;
    }
    // Kept apart from curWayPoint, which may change below while the distance and this cycle's
    // travel still refer to the point measured here.
    GameObject* measured = curWayPoint.get();
    const Vector3 point = PositionOf(measured);
    const float d = math::Distance(transform().position(), point);
    const int last = waypointGroup->count() - 1;
    const bool arrived = d < pickNextDestDist;
    // With three points, last is 2: a single patrol ends on reaching index 2, while a repeating
    // one goes on to ask for the next point.
    if (arrived && ((patrolOnce && n == last) || waypointGroup->count() == 1)) {
      // Arrival for good: the last point of a single patrol, or the only point there is.
      speedAmt = 0.f;
      // StandWatch walks back to startPosition, so without this the enemy would leave the final
      // point for its old post.
      startPosition = point;
      StartRoutine(kStandWatch, StandWatch());
      co_return;
    }
    if (arrived && !(patrolOnce && n == last)) {
      curWayPoint = PickNextWaypoint(measured, n);
      // Enemies spawned in play run to their first point and walk from then on.
      if (spawned) walkOnPatrol = true;
    }

    UpdateSightRange();
    CanSeeTarget();
    if ((CurrentTarget() && targetVisible) || heardPlayer || heardTarget) {
      co_await StartRoutine(kAttackTarget, AttackTarget());
      // The rest of the cycle is skipped because the distance and arrival worked out above may be
      // stale after a fight.
      co_await WaitForSeconds(kCycle);
      continue;
    }
    AskRegistryForTarget();

    if (Passed(attackTime)) {
      const Vector3 here = transform().position();
      GameObject* robot = ActiveRobot();
      if (orderedMove && !followPlayer) {
        if (math::Distance(here, startPosition) > pickNextDestDist) {
          speedAmt = runSpeed;
          TravelToPoint(startPosition);
        } else {
          speedAmt = 0.f;
          StopAgent();
          SetSpeed(0.f);
          IdlePose();
          // The ordered spot is still in startPosition and so becomes the new post; the patrol is
          // not resumed from here.
          StartRoutine(kStandWatch, StandWatch());
          co_return;
        }
      } else if (followPlayer && !orderedMove) {
        if (robot && math::Distance(here, PositionOf(robot)) > pickNextDestDist) {
          if (math::Distance(here, PositionOf(robot)) > pickNextDestDist * 2.f) {
            speedAmt = runSpeed;
            lastRunTime = Time::time;
          } else if (Time::time - lastRunTime > 2.0) {
            speedAmt = walkSpeed;
          }
          TravelToPoint(PositionOf(robot));
        } else {
          speedAmt = 0.f;
          StopAgent();
          SetSpeed(0.f);
          IdlePose();
        }
      } else {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        // The point measured this cycle; a new one is approached from the next cycle on.
        TravelToPoint(point);
      }
    }
    co_await WaitForSeconds(kCycle);
  }
}

// ---------------------------------------------------------------- attack

Routine AI::AttackTarget() {
  for (;;) {
    if (Time::timeSinceLevelLoad < 1.0) co_await WaitForSeconds(1.f);
    // Read again on each pass, since the target may change or vanish during the waits. No pointer
    // from an earlier pass may be used after one.
    GameObject* tgt = CurrentTarget();
    if (!tgt && !huntPlayer) {
      heardTarget = false;
      damaged = false;
      timeout = 0.0;
      TargetAIComponent = nullptr;
      // Returning hands control back to the watch or patrol loop that is waiting for this
      // sequence.
      co_return;
    }

    // Voices: a taunt now and then once the alert has been given, the alert once.
    if (Time::time - lastTauntTime > tauntDelay && Random::value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty())
      PlayVoice(tauntSnds, tauntVol);
    // The flag stays set until a search runs out, so the alert sounds once per encounter. The
    // taunt test comes first, so with alert clips present no taunt can share a pass with the
    // alert.
    if (!alertTaunt && !alertSnds.empty()) {
      PlayVoice(alertSnds, alertVol);
      alertTaunt = true;
    }

    GameObject* robot = ActiveRobot();
    // A hunting enemy is pinned to the active robot and skips the range limit and the giving up
    // below; without a robot it just waits for the next cycle.
    if (huntPlayer) {
      SetCurrentTarget(robot);
      tgt = robot;
      speedAmt = runSpeed;
      if (robot) TravelToPoint(PositionOf(robot));
    }
    if (!tgt) {
      co_await WaitForSeconds(kCycle);
      continue;
    }
    const float d = math::Distance(transform().position(), PositionOf(tgt));
    if (!huntPlayer) {
      if (heardPlayer && tgt == robot) {
        speedAmt = runSpeed;
        SearchTarget(PositionOf(tgt));
      }
      if (heardTarget) {
        speedAmt = runSpeed;
        SearchTarget(PositionOf(tgt));
      }
      if (d > attackRangeAmt) {
        speedAmt = walkSpeed;
        co_return;
      }
    }

    // While pursuing, the remembered point must stay where it was, so it follows the target only
    // when pursueTarget is off. CanSeeTarget clears that flag once the robot is in view.
    if (!pursueTarget)
      lastVisibleTargetPosition = PositionOf(tgt) + tgt->transform().up() * targetEyeHeight;
    CanSeeTarget();

    if (targetVisible) {
      // Each sighting renews the search time: last seen at 20.0, the target is looked for until
      // 26.0.
      timeout = Time::time + kSearchTime;
      if (d > shootRange) {
        if (!huntPlayer) SearchTarget(PositionOf(tgt));
      } else {
        // A turn runs beside this loop for up to 2 s, longer than a cycle. Without the check each
        // pass would cut it off and start it anew.
        if (!turning) StartTurn(lastVisibleTargetPosition, 20.f, true);
        speedAmt = 0.f;
        SetSpeed(0.f);
        if (agent) agent->speed = 0.f;
      }
      speedAmt = runSpeed;

      const Vector3 toTarget = lastVisibleTargetPosition - EyePosition();
      // Height is dropped from the direction so that a target above or below, but straight ahead,
      // still counts as faced.
      const float a = math::Angle(transform().forward(), Vector3{toTarget.x, 0.f, toTarget.z});
      if (d < shootRange && a < shootAngle) {
        // Waiting for Shoot to end keeps shots from overlapping, and the pass then starts over
        // with a fresh target and distance.
        if (attackFinished) {
          co_await StartRoutine(kShoot, Shoot());
          co_await WaitForSeconds(kCycle);
          continue;
        }
        speedAmt = 0.f;
        SetSpeed(0.f);
        StopAgent();
      }
    } else if (!huntPlayer && attackFinished) {
      if (Passed(timeout)) {
        alertTaunt = false;
        heardTarget = false;
        // The search is over: the next shots are news again.
        heardPlayer = false;
        speedAmt = 0.f;
        SetSpeed(0.f);
        StopAgent();
        co_return;
      }
      speedAmt = runSpeed;
      SetSpeed(runSpeed);
      SearchTarget(PositionOf(tgt));
    }
    co_await WaitForSeconds(kCycle);
  }
}

// Alerts and taunts share one source, so a new clip replaces the one playing. Either kind also
// restarts the taunt delay.
void AI::PlayVoice(const std::vector<AudioClipPtr>& clips, float volume) {
  if (!vocalFx || clips.empty()) return;
  vocalFx->volume = volume * EffectsVolume();
  vocalFx->pitch = Random::Range(0.94f, 1.f);
  vocalFx->spatialBlend = 1.f;
  vocalFx->clip = clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  vocalFx->Play();
  lastTauntTime = Time::time;
}

// ---------------------------------------------------------------- a shot

Routine AI::Shoot() {
  // While this is false AttackTarget starts no other shot and CommandNPC starts no turn, so the
  // sequence has to reach its end to free them.
  attackFinished = false;
  if (AnimatorComponent) {
    AnimatorComponent->SetBool(EnemyAnim::Idle, false);
    AnimatorComponent->SetBool(EnemyAnim::Run, false);
    AnimatorComponent->SetBool(EnemyAnim::Attacking, true);
  } else {
    CrossFade("shoot");
  }
  speedAmt = 0.f;
  SetSpeed(0.f);
  StopAgent();
  co_await WaitForSeconds(delayShootTime);

  if (attackComponent) attackComponent->Fire();
  if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
  attackTime = Time::time + 2.0;
  // The delay counts twice, before and after firing. With an animator and the default values,
  // recovery is 0.35 to 1.1 s, so the whole shot takes about 0.7 to 1.45 s.
  float recovery = delayShootTime;
  if (AnimatorComponent) {
    recovery += Random::Range(shotDuration, shotDuration + 0.75f);
  } else {
    // Without the animation component or its clip the length counts as zero, leaving only the
    // delay and the random part.
    AnimationState* shoot = AnimationComponent ? (*AnimationComponent)["shoot"] : nullptr;
    recovery +=
        (shoot ? shoot->length() : 0.f) + Random::Range(shotDuration, shotDuration + randShotDelay);
  }
  co_await WaitForSeconds(recovery);

  attackFinished = true;
  if (AnimatorComponent) AnimatorComponent->SetBool(EnemyAnim::Attacking, false);
}

// ---------------------------------------------------------------- turning

void AI::StartTurn(const Vector3& at, float speed, bool attacking) {
  // A stopped turn never reaches its own closing lines, so turning is cleared by hand before the
  // next one starts.
  StopRoutine(kRotateTowards);
  turning = false;
  StartRoutine(kRotateTowards, RotateTowards(at, speed, 2.f, attacking));
}

// The position is taken by value because the sequence lives on over many frames, after the
// caller's vector may be gone.
Routine AI::RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const double started = Time::time;
  SetSpeed(0.f);
  StopAgent();
  while (Time::time - started < turnTimer && !cancelRotate) {
    turning = true;
    Vector3 aim = position;
    GameObject* robot = ActiveRobot();
    // In pursuit the enemy faces the remembered point. Otherwise an attacking turn follows the
    // robot frame by frame, and the aim is written back for AttackTarget's angle test.
    if (pursueTarget) {
      aim = lastVisibleTargetPosition;
    } else {
      if (attacking && robot && CurrentTarget() == robot)
        aim = PositionOf(robot) + robot->transform().up() * targetEyeHeight;
      lastVisibleTargetPosition = aim;
    }
    const Vector3 v = aim - transform().position();
    // Straight along a world axis there is nothing to turn by.
    if (v.x == 0.f || v.z == 0.f) break;
    const Quaternion want = math::LookRotation(Vector3{v.x, 0.f, v.z});
    const Quaternion turned =
        math::Slerp(transform().rotation(), want, rotationSpeed * Time::deltaTime);
    // Only the yaw is kept, so the enemy stays upright.
    transform().SetRotation(math::Euler(0.f, math::EulerAngles(turned).y, 0.f));
    co_await NextFrame();
  }
  // Cleared here so that one cancel ends one turn and does not also stop the next.
  cancelRotate = false;
  turning = false;
}

// ---------------------------------------------------------------- steps and model yaw

Routine AI::PlayFootSteps() {
  for (;;) {
    if (!footSteps.empty() && stepInterval > 0.f && footstepsFx) {
      footstepsFx->pitch = 1.f;
      footstepsFx->volume = footStepVol * EffectsVolume();
      footstepsFx->PlayOneShot(footSteps[static_cast<std::size_t>(
          Random::Range(0, static_cast<int>(footSteps.size())))]);
    }
    // An interval of zero or less means standing still. Checking every frame then lets the first
    // step sound promptly once movement begins.
    if (stepInterval > 0.f)
      co_await WaitForSeconds(stepInterval);
    else
      co_await NextFrame();
  }
}

Routine AI::UpdateModelYaw() {
  for (;;) {
    // Only a separate model is turned; on the enemy itself this would overwrite the facing that
    // RotateTowards sets.
    if (objectWithAnims && objectWithAnims.get() != gameObject()) {
      const float want = stepInterval > 0.f ? movingYaw : idleYaw;
      // At 180 degrees per second, a change of 90 degrees takes half a second.
      yawAmt = math::MoveTowardsAngle(yawAmt, want, 180.f * Time::deltaTime);
      objectWithAnims->transform().SetLocalRotation(math::Euler(0.f, yawAmt, 0.f));
    }
    co_await NextFrame();
  }
}

}  // namespace mc
