/*
 * Runs the robot's step on foot, weapon drawn or not. Each step first collects direction taps and
 * lets at most one requested action through, which may end the step early. It then checks for a
 * ragdoll fall, refreshes the shared animator state and takes the ground or the air branch, before
 * clearing one-shot parameters. Evades and the wall-run limit run beside it as timed routines,
 * sharing flags and the collected taps with the step.
 */
#include "game/hero/HeroWalkState.h"

#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/CapsuleSweep.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroClimbState.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/HeroFlyState.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

using BaseState = HeroCtrl::BaseState;

void HeroWalkState::Step(float dt) {
  HeroCtrl& c = hero_;
  Animator& anim = *c.anim_;
  // Taps are gathered with OR because the evade routine looks at its own pace; a press stays set
  // until that routine clears it.
  tapsSinceLook_.forward |= c.doFwd;
  tapsSinceLook_.back |= c.doBack;
  tapsSinceLook_.left |= c.doLeft;
  tapsSinceLook_.right |= c.doRight;
  if (!ChooseAction()) return;

  // The flag stays up while a double tap is being watched or cools down, so a second watcher is
  // not started over it.
  if (c.canEvade && !isDoubleTap_)
    c.StartRoutine(HeroCtrl::kDoubleTap, DoubleTap(c.doubleTapSpeed, 1.f));

  // A long fall turns into a ragdoll (judged on last step's state).
  if (c.canRagdoll) {
    // The start time is measured in plays of the fall state: 1.5 means one and a half times
    // through it. A blend under way postpones the ragdoll.
    if (c.st.IsTag("Fall") && anim.enabled()) {
      if (c.st.normalizedTime > c.startRagTime && !anim.IsInTransition(0)) c.StartRagdoll();
    } else if (c.startRagdoll) {
      c.StartRagdoll();
    }
    if (c.baseState == BaseState::PhysX) return;
  }

  c.st = anim.GetCurrentAnimatorStateInfo(0);
  if (c.grounded)
    OnGround(dt);
  else
    InAir(dt);
  EndOneShots();
}

// The order of the branches is the priority when several buttons arrive together. False ends the
// whole step: equipping with no weapon chosen, or asking to fly or climb when that is not allowed.
bool HeroWalkState::ChooseAction() {
  HeroCtrl& c = hero_;
  Animator& anim = *c.anim_;
  if (c.doNextWeapon && c.canNextWeapon) {
    c.StartRoutine(HeroCtrl::kNextWeapon, c.NextWeapon());
  } else if (c.doCombat && c.canDrawHolster) {
    if (c.baseState == BaseState::Combat) {
      // The equip button again puts the weapon away: back on foot.
      c.StartRoutine(HeroCtrl::kJustHolster, c.JustHolster());
      c.baseState = BaseState::Base;
    } else {
      if (c.weaponState == HeroCtrl::WeaponState::None) return false;
      HeroCtrl::WeaponSlot w = c.Slot(c.weaponState);
      c.StartRoutine(HeroCtrl::kDrawHolster, c.DrawHolster(w.draw, w.hand, w.holster));
      anim.SetBool(w.param, true);
      c.baseState = BaseState::Combat;
    }
  } else if (c.doDance1 || c.doDance2 || c.doDance3) {
    anim.SetBool(HeroAnim::Dance, true);
    // The lowest-numbered dance wins: buttons 2 and 3 together give 2.
    anim.SetInteger(HeroAnim::RandomM, c.doDance1 ? 1 : c.doDance2 ? 2 : 3);
  } else if (c.doPullLever || c.doPushButton || c.doThrow) {
    anim.SetBool(c.doPullLever    ? HeroAnim::Pull
                 : c.doPushButton ? HeroAnim::Push
                                  : HeroAnim::Throw,
                 true);
  } else if (c.doFly && !c.isFlying && !c.isNotFlying) {
    // Set before the permission test, so a fly flag still held up is taken once and not on each
    // step; the next flight request clears it.
    c.isFlying = true;
    if (!c.canFly) return false;
    c.fly_->TakeOff();
  } else if (c.doClimb) {
    if (!c.canClimb) return false;
    c.CheckClimb();
    if (c.climbState != HeroCtrl::ClimbState::None && c.animCtrl.climb) c.Become(BaseState::Climb);
  }
  return true;
}

void HeroWalkState::OnGround(float dt) {
  HeroCtrl& c = hero_;
  Animator& anim = *c.anim_;
  const AnimatorStateInfo& st = c.st;
  if (c.doJumpDown && c.canJump && !st.IsTag("Jump") && !st.IsTag("Land")) {
    anim.SetBool(HeroAnim::Jump, true);
    // The ledge jump gets the animation parameter but no upward speed from here.
    if (!st.IsTag("LedgeJump") && c.rb_) c.rb_->SetVelocity(c.transform().up() * c.jumpHeight);
  }
  // Sideways speed is dropped on each grounded step while the vertical part is kept, so the jump
  // speed set just above survives.
  if (c.rb_ && !c.rb_->isKinematic()) c.rb_->SetVelocity(Vector3{0.f, c.rb_->velocity().y, 0.f});
  SettleOffEdge();
  if (c.canRotate && !c.doLShift) c.Turn(dt);
  // The gait keys toggle: a second press of the gait's key goes back to the normal pace.
  struct Gait {
    bool pressed;
    const char* state;
    AnimParam param;
  };
  const Gait gaits[] = {{c.doWalk, "WalkTree.TreeW", HeroAnim::Walking},
                        {c.doSprint, "SprintTree.TreeS", HeroAnim::Sprinting},
                        {c.doSneak, "SneakTree.TreeSn", HeroAnim::Sneaking}};
  // Only the first pressed gait in the table counts. Sprint pressed while walking sets Sprinting
  // and clears Walking and Sneaking, so two gaits are not left on together.
  for (const Gait& g : gaits) {
    if (!g.pressed) continue;
    if (st.IsName(g.state)) {
      anim.SetBool(g.param, false);
    } else {
      for (const Gait& other : gaits) anim.SetBool(other.param, &other == &g);
    }
    break;
  }
  GameObject* under = c.groundHit.gameObject();
  anim.SetBool(HeroAnim::Balancing, under && under->layer == Layers::Climbable);
  // While landing is allowed the timer is held at zero, ready for the next time in the air.
  // Otherwise 0.4 seconds on the timer allow it again, including time already counted in the air.
  if (anim.GetBool(HeroAnim::CanLand)) {
    c.groundTime = 0.f;
  } else {
    c.groundTime += dt;
    if (c.groundTime >= 0.4f) anim.SetBool(HeroAnim::CanLand, true);
  }
}

void HeroWalkState::InAir(float dt) {
  HeroCtrl& c = hero_;
  // Counting from zero, landing is off for the first 0.2 seconds in the air, so a small hop or
  // bump does not trigger it. The count stops just past 0.3 with landing allowed.
  if (c.groundTime <= 0.3f) {
    c.groundTime += dt;
    c.anim_->SetBool(HeroAnim::CanLand, c.groundTime >= 0.2f);
  }
  if (c.canRotate) c.Turn(dt);
  WallRun();
}

// One-shot parameters end once their state plays.
void HeroWalkState::EndOneShots() {
  HeroCtrl& c = hero_;
  Animator& anim = *c.anim_;
  const AnimatorStateInfo& st = c.st;
  // During a blend the parameters are left alone, so a request is not withdrawn before its state
  // has fully taken over.
  if (anim.IsInTransition(0)) return;
  if (st.IsTag("Jump") || st.IsTag("LedgeJump")) {
    anim.SetBool(HeroAnim::Jump, false);
  } else if (st.IsTag("Dance")) {
    anim.SetBool(HeroAnim::Dance, false);
  } else if (st.IsTag("Action")) {
    anim.SetBool(HeroAnim::Pull, false);
    anim.SetBool(HeroAnim::Push, false);
    anim.SetBool(HeroAnim::Throw, false);
  } else if (st.IsTag("StandUp")) {
    anim.SetInteger(HeroAnim::RandomM, 3);
    anim.SetBool(HeroAnim::StandUp, false);
  }
  if (st.IsTag("Evade"))
    for (AnimParam p : {HeroAnim::Evade_F, HeroAnim::Evade_B, HeroAnim::Evade_L, HeroAnim::Evade_R})
      anim.SetBool(p, false);
  // Wall-run parameters are otherwise refreshed only in the air branch, so touching the ground has
  // to clear them here.
  if (st.IsTag("WallRun") && c.grounded)
    for (AnimParam p : {HeroAnim::WallRunL, HeroAnim::WallRunR, HeroAnim::WallRunUp})
      anim.SetBool(p, false);
}

// A robot at rest with its centre past an edge (a landing pad, a kerb) sits on the rim of its
// rounded base and creeps off it for seconds: step it clear of the edge at once, so that it
// stands on the lower ground. Only at rest: walking onto a kerb rides over the edge.
void HeroWalkState::SettleOffEdge() {
  HeroCtrl& c = hero_;
  Rigidbody* rb = c.rb_.get();
  CapsuleCollider* capsule = c.capsule_.get();
  if (!c.grounded || !rb || rb->isKinematic() || !capsule || c.h != 0.f || c.v != 0.f) return;
  if (std::fabs(rb->velocity().y) > 0.5f) return;  // still falling or jumping
  Transform& t = c.transform();
  const Vector3 up = t.up();
  const float r = c.CapsuleRadius();
  const Vector3 base =
      t.TransformPoint(capsule->center()) - up * (c.CapsuleHeight() * 0.5f - r);  // bottom sphere
  RaycastHit rim;
  const float lift = 0.15f;
  // The cast starts 0.15 above the base and travels 0.3, so it looks as far below the base as it
  // started above. The slightly smaller sphere keeps walls that touch the capsule's side out of
  // the result.
  if (!Physics::SphereCast(base + up * lift, r * 0.98f, -up, rim, 2.f * lift, c.groundLayers,
                           QueryTriggerInteraction::Ignore))
    return;
  // Resting on what lies under the centre: level ground.
  if (rim.point.y < c.groundHit.point.y + 0.02f) return;
  if (math::Distance(base, rim.point) > r + 0.02f) return;  // not touching it
  Vector3 away = math::ProjectOnPlane(base - rim.point, up);
  float off = glm::length(away);
  // With the contact almost under the centre there is no dependable direction to step in, and the
  // division below needs a length well above zero.
  if (off < 0.05f) return;
  // With a radius of 0.3 and the rim 0.1 off centre the step is 0.23, which puts the centre 0.33
  // from the rim: the radius plus a small gap.
  Vector3 move = away / off * (r + 0.03f - off);
  move = CapsuleSweep(*capsule, c.groundLayers, 0.1f).Slide(move);
  rb->SetPosition(rb->position() + move);
}

// ------------------------------------------------------------------ wall run

void HeroWalkState::WallRun() {
  HeroCtrl& c = hero_;
  // A wall run needs a forward push of at least 0.2, and stops being steered from here once the
  // cool-down forbids it.
  if (!c.canWallRun || c.v < 0.2f || !c.anim_) return;
  Animator& anim = *c.anim_;
  Rigidbody* rb = c.rb_.get();
  Transform& t = c.transform();
  Vector3 origin = t.position() + t.up();
  float length = c.CapsuleRadius() + 0.2f;
  RaycastHit hit;
  // The side rays lean forward by a quarter, about 14 degrees, and reach 0.2 past the capsule's
  // radius.
  bool left =
      c.CastIgnoringSelf(origin, -t.right() + t.forward() / 4.f, length, c.wallRunLayers, hit);
  bool right =
      c.CastIgnoringSelf(origin, t.right() + t.forward() / 4.f, length, c.wallRunLayers, hit);
  bool front = c.CastIgnoringSelf(origin, t.forward(), length, c.wallRunLayers, hit);
  if (anim.IsInTransition(0) || (rb && rb->isKinematic())) return;
  AnimatorStateInfo now = anim.GetCurrentAnimatorStateInfo(0);
  // The cool-down is started only while the wanted state is not yet playing, so a run under way
  // does not keep extending its own time.
  auto run = [&](const char* state, AnimParam param) {
    if (!now.IsName(state)) {
      anim.SetBool(param, true);
      c.StartRoutine(HeroCtrl::kWallRunCoolDown, WallRunCoolDown(3.f));
    }
    if (c.doJumpDown) anim.SetBool(HeroAnim::Jump, true);
  };
  // One wall sets the speed, left before right before front. Side walls carry the robot along and
  // up at 3.
  if (left) {
    if (rb) rb->SetVelocity(t.forward() * std::fabs(c.v) + t.up() * 3.f);
    run("WallRun.RunL", HeroAnim::WallRunL);
  } else if (right) {
    if (rb) rb->SetVelocity(t.forward() * std::fabs(c.v) + t.up() * 3.f);
    run("WallRun.RunR", HeroAnim::WallRunR);
  } else if (front) {
    if (rb) rb->SetVelocity(t.forward() / 2.f);
    run("WallRun.RunUp", HeroAnim::WallRunUp);
  }
  // The parameters follow the rays, so a wall that ends drops its parameter on the next step that
  // gets this far.
  anim.SetBool(HeroAnim::WallRunL, left);
  anim.SetBool(HeroAnim::WallRunR, right);
  anim.SetBool(HeroAnim::WallRunUp, front);
}

// With 3 seconds passed in, running is allowed for 0.75 seconds, then the parameters are cleared
// and it is barred for 3 seconds.
Routine HeroWalkState::WallRunCoolDown(float sec) {
  HeroCtrl& c = hero_;
  c.canWallRun = true;
  co_await WaitForSeconds(sec * 0.25f);
  c.canWallRun = false;
  if (c.anim_)
    for (AnimParam p : {HeroAnim::WallRunL, HeroAnim::WallRunR, HeroAnim::WallRunUp})
      c.anim_->SetBool(p, false);
  co_await WaitForSeconds(sec);
  c.canWallRun = true;
}

// ------------------------------------------------------------------ double-tap evades

Routine HeroWalkState::DoubleTap(float tapSpeed, float coolDown) {
  HeroCtrl& c = hero_;
  isDoubleTap_ = true;
  struct Dir {
    bool pressed;
    bool* window;
    bool PlayerIntent::Presses::*press;
    AnimParam param;
  };
  using P = PlayerIntent::Presses;
  Dir dirs[] = {{c.doFwd, &is2Fwd_, &P::forward, HeroAnim::Evade_F},
                {c.doBack, &is2Back_, &P::back, HeroAnim::Evade_B},
                {c.doLeft, &is2Left_, &P::left, HeroAnim::Evade_L},
                {c.doRight, &is2Right_, &P::right, HeroAnim::Evade_R}};
  // The first pressed direction whose window is closed is followed to its end, cool-down included,
  // and the others are ignored. With no press the routine ends at once and the step may start it
  // again.
  for (Dir& d : dirs) {
    if (!d.pressed || *d.window) continue;
    co_await c.StartRoutine(DoubleDirection(*d.window, d.press, d.param, tapSpeed, coolDown));
    isDoubleTap_ = false;
    co_return;
  }
  isDoubleTap_ = false;
}

// The window flag is held by reference across the waits, so it must outlive the routine; the
// caller passes members of this state.
Routine HeroWalkState::DoubleDirection(bool& windowFlag, bool PlayerIntent::Presses::*press,
                                       AnimParam param, float dTapSpeed, float coolDown) {
  windowFlag = true;
  float t = 0.f;
  co_await WaitForSeconds(0.1f);
  // Only a press after the first tap's moment counts as the second.
  tapsSinceLook_.*press = false;
  while (true) {
    // The window is measured in summed frame times: a limit of 0.3 at 0.02 a frame allows about 15
    // looks.
    if (t >= dTapSpeed) {
      windowFlag = false;
      co_return;
    }
    t += Time::deltaTime;
    co_await WaitForSeconds(0.01f);
    // Reading the tap also clears it, so one press cannot count twice.
    if (std::exchange(tapsSinceLook_.*press, false)) {
      if (hero_.anim_) hero_.anim_->SetBool(param, true);
      // The window stays up through the cool-down and the caller waits on it, which holds back the
      // next evade in any direction.
      co_await WaitForSeconds(coolDown);
      windowFlag = false;
      co_return;
    }
  }
}

}  // namespace mc
