// HeroCtrl on the shape of the level: wall runs, climbing and double-tap evades.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCtrl.h"

namespace mc {

// ------------------------------------------------------------------ wall run

void HeroCtrl::WallRun() {
  // Needs a forward push. Backing off or releasing the stick ends the check before any cast.
  if (!canWallRun || v < 0.2f || !anim_) return;
  Transform& t = transform();
  Vector3 origin = t.position() + t.up();
  // Reaches 0.2 past the body's side: 0.7 with a radius of 0.5. The side rays lean forward by a
  // quarter, about 14 degrees.
  float length = CapsuleRadius() + 0.2f;
  RaycastHit hit;
  bool left = CastIgnoringSelf(origin, -t.right() + t.forward() / 4.f, length, wallRunLayers, hit);
  bool right = CastIgnoringSelf(origin, t.right() + t.forward() / 4.f, length, wallRunLayers, hit);
  bool front = CastIgnoringSelf(origin, t.forward(), length, wallRunLayers, hit);
  if (anim_->IsInTransition(0) || (rb_ && rb_->isKinematic())) return;
  AnimatorStateInfo now = anim_->GetCurrentAnimatorStateInfo(0);
  auto run = [&](const char* state, AnimParam param) {
    // Starts the time limit only on the way into the run, not again on each step spent in it.
    if (!now.IsName(state)) {
      anim_->SetBool(param, true);
      StartRoutine("WallRunCoolDown", WallRunCoolDown(3.f));
    }
    if (doJumpDown) anim_->SetBool(HeroAnim::Jump, true);
  };
  // Left wins over right, and both win over a wall in front, so in a corner the robot runs along
  // the side wall.
  if (left) {
    if (rb_) rb_->SetVelocity(t.forward() * std::fabs(v) + t.up() * 3.f);
    run("WallRun.RunL", HeroAnim::WallRunL);
  } else if (right) {
    if (rb_) rb_->SetVelocity(t.forward() * std::fabs(v) + t.up() * 3.f);
    run("WallRun.RunR", HeroAnim::WallRunR);
  } else if (front) {
    if (rb_) rb_->SetVelocity(t.forward() / 2.f);
    run("WallRun.RunUp", HeroAnim::WallRunUp);
  }
  // Written on every completed check, so a wall that ends clears its bool at once without waiting
  // for the cool-down.
  anim_->SetBool(HeroAnim::WallRunL, left);
  anim_->SetBool(HeroAnim::WallRunR, right);
  anim_->SetBool(HeroAnim::WallRunUp, front);
}

Routine HeroCtrl::WallRunCoolDown(float sec) {
  canWallRun = true;
  // A quarter of sec is the longest run, then sec is the pause: with 3, the robot may run for 0.75
  // seconds and is then barred for 3.
  co_await WaitForSeconds(sec * 0.25f);
  canWallRun = false;
  if (anim_)
    for (AnimParam p : {HeroAnim::WallRunL, HeroAnim::WallRunR, HeroAnim::WallRunUp})
      anim_->SetBool(p, false);
  co_await WaitForSeconds(sec);
  canWallRun = true;
}

// ------------------------------------------------------------------ climbing

void HeroCtrl::CheckClimb() {
  bool upward;
  if (v > 0.2f)
    upward = true;
  else if (v < -0.2f)
    upward = false;
  else
    return;
  // In mid-air on foot the reach shrinks to 0.4, so a jumping robot catches only what is close; on
  // the ground or in another state it is the cached distance.
  climbCheckDistance = (grounded || baseState != BaseState::Base) ? cacheDist : 0.4f;
  Transform& t = transform();
  Vector3 centre = t.position() + t.up() * heightOffsetToEdge;
  RaycastHit hit;
  // A capsule lying along the hero's forward axis is swept up or down from edge height, depending
  // on the stick.
  if (!Physics::CapsuleCast(centre + t.forward(), centre - t.forward(), climbCheckRadius,
                            upward ? t.up() : -t.up(), hit, climbCheckDistance, climbLayers,
                            QueryTriggerInteraction::Ignore))
    return;
  GameObject* target = hit.gameObject();
  if (!target || IsOwnCollider(hit.collider.get())) return;
  // The hero must roughly share the climbable's orientation; a difference of 60 degrees or more is
  // rejected.
  if (math::Angle(t.right(), target->transform().right()) >= 60.f) return;
  if (upward && isTop) return;
  curT = target;
  Vector3 e = target->transform().eulerAngles();
  if (upward) {
    // Going up, the hero takes on the climbable's pitch and yaw; going down, only its yaw, which
    // leaves it upright.
    t.SetRotation(math::Euler(e.x, e.y, 0.f));
  } else {
    t.SetRotation(math::Euler(0.f, e.y, 0.f));
    isTop = false;
    if (anim_) anim_->SetBool(HeroAnim::Top, false);
  }
  if (anim_) anim_->SetInteger(HeroAnim::RandomM, Random::Range(0, 3));

  auto hold = [&] {
    // A kinematic body ignores gravity and forces, so the robot stays on the wall until LeaveClimb
    // releases it.
    if (rb_) rb_->SetIsKinematic(true);
  };
  const std::string& name = target->name;
  if (name == "climbObject" || name == "climbObjectOh") {
    hold();
    climbState = ClimbState::Climb;
  } else if (name == "climbObjectTop" || name == "climbObjectTopOh") {
    hold();
    // Marks the last hold, so further upward checks are refused until a downward check or
    // LeaveClimb clears the flag.
    isTop = true;
    climbState = ClimbState::Climb;
  } else if (name == "climbWall") {
    if (upward) {
      hold();
      isTop = true;
      climbState = grounded ? ClimbState::Wall : ClimbState::Area;
    } else {
      climbState = ClimbState::None;
    }
  } else if (name == "climbArea") {
    hold();
    climbState = ClimbState::Area;
  } else {
    climbState = ClimbState::None;
  }
}

// Undoes what hold and CheckClimb set up. Callers that launch the robot must set the velocity
// after this call, because a kinematic body does not keep one.
void HeroCtrl::LeaveClimb() {
  if (rb_) {
    rb_->SetIsKinematic(false);
    rb_->SetUseGravity(true);
  }
  climbState = ClimbState::None;
  isTop = false;
  curT = nullptr;
  if (anim_) anim_->SetBool(HeroAnim::Top, false);
  LoadBaseGraph();
  baseState = BaseState::Base;
}

// On a climbable the stick moves the robot along it; it lets go on jump, the climb key, a fly
// request, the stick pulled back on the ground, or when its feet reach the top (a hop on top).
void HeroCtrl::ClimbStep(float dt) {
  Transform& t = transform();
  if (doFly && !isFlying && !isNotFlying) {
    // Pushes off the wall and takes off in the same step; a robot that cannot fly drops.
    LeaveClimb();
    isFlying = true;
    if (!canFly) return;
    TakeOff();
    // TakeOff may not lead to the Fly state, so the push away from the wall is given only once it
    // has.
    if (rb_ && baseState == BaseState::Fly) rb_->SetVelocity(rb_->velocity() - t.forward() * 2.f);
    return;
  }
  if (doJumpDown || doClimb) {
    LeaveClimb();
    if (doJumpDown && rb_) rb_->SetVelocity(-t.forward() * 2.f + t.up() * jumpHeight);
    return;
  }
  if (v < -0.2f && grounded) {
    LeaveClimb();
    return;
  }
  // If the climbable is gone or has no collider, there is nothing left to measure the top against,
  // so the robot lets go.
  Collider* holdOn = curT ? curT->GetComponent<Collider>() : nullptr;
  if (!holdOn) {
    LeaveClimb();
    return;
  }
  // Lets go 0.2 below the collider's top: with a top at 5, the hop forward and up starts once the
  // hero's position passes 4.8.
  if (t.position().y > holdOn->bounds().max().y - 0.2f) {
    LeaveClimb();
    if (rb_) rb_->SetVelocity(t.forward() * 3.f + t.up() * 3.f);
    return;
  }
  // Moves in the hero's own up and right directions: a full push up at 1.6 and a step of 0.02
  // gives 0.032.
  Vector3 next = t.position() + (t.up() * v + t.right() * h) * climbSpeed * dt;
  if (rb_)
    rb_->MovePosition(next);
  else
    t.SetPosition(next);
}

// ------------------------------------------------------------------ double-tap evades

Routine HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
  isDoubleTap = true;
  struct Dir {
    bool pressed;
    bool* window;
    const char* button;
    AnimParam param;
  };
  // The presses are copied when the routine starts, and the windows are pointers to the hero's
  // flags, which the nested routine changes.
  Dir dirs[] = {{doFwd, &is2Fwd, "Forward", HeroAnim::Evade_F},
                {doBack, &is2Back, "Back", HeroAnim::Evade_B},
                {doLeft, &is2Left, "Left", HeroAnim::Evade_L},
                {doRight, &is2Right, "Right", HeroAnim::Evade_R}};
  for (Dir& d : dirs) {
    if (!d.pressed || *d.window) continue;
    // Handles one direction per run, in the order of the table. The wait keeps isDoubleTap set
    // through the tap window and any cool-down.
    co_await StartRoutine(DoubleDirection(*d.window, d.button, d.param, tapSpeed, coolDown));
    isDoubleTap = false;
    co_return;
  }
  isDoubleTap = false;
}

Routine HeroCtrl::DoubleDirection(bool& windowFlag, const char* button, AnimParam param,
                                  float dTapSpeed, float coolDown) {
  windowFlag = true;
  float t = 0.f;
  // Skips past the first press so that it is not taken for the second.
  co_await WaitForSeconds(0.1f);
  while (true) {
    if (t >= dTapSpeed) {
      windowFlag = false;
      co_return;
    }
    // Adds one frame's time per pass: at 60 frames per second, a limit of 0.3 allows about 18
    // passes.
    t += Time::deltaTime;
    co_await WaitForSeconds(0.01f);
    if (Input::GetButtonDown(button)) {
      if (anim_) anim_->SetBool(param, true);
      // The window flag stays set during the cool-down, so DoubleTap will not start this direction
      // again until it is over.
      co_await WaitForSeconds(coolDown);
      windowFlag = false;
      co_return;
    }
  }
}

}  // namespace mc
