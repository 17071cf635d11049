/*
 * Grabs a climbable with a capsule cast up or down as the stick points, holds the robot by making
 * its body kinematic, and moves it by position until the climb ends. Check leaves the piece in
 * curT_ and the kind of climb in climbState; Step reads the collider of that piece to find its
 * top. Each way of ending the climb in Step goes through LetGo, which hands the body back to
 * physics before a push is given.
 */
#include "game/hero/HeroClimbState.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/HeroFlyState.h"

namespace mc {

using BaseState = HeroCtrl::BaseState;
using ClimbState = HeroCtrl::ClimbState;

void HeroClimbState::Check() {
  HeroCtrl& c = hero_;
  bool upward;
  if (c.v > 0.2f)
    upward = true;
  else if (c.v < -0.2f)
    upward = false;
  else
    return;
  // Full reach applies on the ground or outside the Base state; a robot in the air in Base grabs
  // only what is within 0.4.
  c.climbCheckDistance = (c.grounded || c.baseState != BaseState::Base) ? cacheDist_ : 0.4f;
  Transform& t = c.transform();
  Vector3 centre = t.position() + t.up() * c.heightOffsetToEdge;
  RaycastHit hit;
  if (!Physics::CapsuleCast(centre + t.forward(), centre - t.forward(), c.climbCheckRadius,
                            upward ? t.up() : -t.up(), hit, c.climbCheckDistance, c.climbLayers,
                            QueryTriggerInteraction::Ignore))
    return;
  GameObject* target = hit.gameObject();
  if (!target || c.IsOwnCollider(hit.collider.get())) return;
  // Compares the two right axes, so a piece turned 45 degrees from the robot passes, while one
  // facing the opposite way gives 180 and is refused.
  if (math::Angle(t.right(), target->transform().right()) >= 60.f) return;
  // Once a top or wall piece is held there is nothing further up to grab; a downward grab or LetGo
  // clears this.
  if (upward && isTop_) return;
  curT_ = target;
  Vector3 e = target->transform().eulerAngles();
  if (upward) {
    t.SetRotation(math::Euler(e.x, e.y, 0.f));
  } else {
    t.SetRotation(math::Euler(0.f, e.y, 0.f));
    isTop_ = false;
    if (c.anim_) c.anim_->SetBool(HeroAnim::Top, false);
  }
  if (c.anim_) c.anim_->SetInteger(HeroAnim::RandomM, Random::Range(0, 3));

  auto hold = [&] {
    if (c.rb_) c.rb_->SetIsKinematic(true);
  };
  const std::string& name = target->name;
  if (name == "climbObject" || name == "climbObjectOh") {
    hold();
    c.climbState = ClimbState::Climb;
  } else if (name == "climbObjectTop" || name == "climbObjectTopOh") {
    hold();
    isTop_ = true;
    c.climbState = ClimbState::Climb;
  } else if (name == "climbWall") {
    if (upward) {
      hold();
      isTop_ = true;
      c.climbState = c.grounded ? ClimbState::Wall : ClimbState::Area;
    } else {
      c.climbState = ClimbState::None;
    }
  } else if (name == "climbArea") {
    hold();
    c.climbState = ClimbState::Area;
  } else {
    c.climbState = ClimbState::None;
  }
}

void HeroClimbState::Enter() {
  hero_.LoadGraph(hero_.animCtrl.climb);
  hero_.StartRoutine(HeroCtrl::kJustHolster, hero_.JustHolster());
}

// The body stops being kinematic first, because a kinematic body ignores a velocity; callers
// therefore set their push after this returns, never before.
void HeroClimbState::LetGo() {
  HeroCtrl& c = hero_;
  if (c.rb_) {
    c.rb_->SetIsKinematic(false);
    c.rb_->SetUseGravity(true);
  }
  c.climbState = ClimbState::None;
  isTop_ = false;
  curT_ = nullptr;
  if (c.anim_) c.anim_->SetBool(HeroAnim::Top, false);
  c.LoadBaseGraph();
  c.Become(BaseState::Base);
}

// On a climbable the stick moves the robot along it; it lets go on jump, the climb key, a fly
// request, the stick pulled back on the ground, or when its feet reach the top (a hop on top).
void HeroClimbState::Step(float dt) {
  HeroCtrl& c = hero_;
  Rigidbody* rb = c.rb_.get();
  Transform& t = c.transform();
  if (c.doFly && !c.isFlying && !c.isNotFlying) {
    // Pushes off the wall and takes off in the same step; a robot that cannot fly drops.
    LetGo();
    c.isFlying = true;
    if (!c.canFly) return;
    c.fly_->TakeOff();
    if (rb && c.baseState == BaseState::Fly) rb->SetVelocity(rb->velocity() - t.forward() * 2.f);
    return;
  }
  if (c.doJumpDown || c.doClimb) {
    LetGo();
    if (c.doJumpDown && rb) rb->SetVelocity(-t.forward() * 2.f + t.up() * c.jumpHeight);
    return;
  }
  if (c.v < -0.2f && c.grounded) {
    LetGo();
    return;
  }
  // The piece may have been destroyed or have lost its collider during the climb; the robot then
  // drops instead of hanging on nothing.
  Collider* holdOn = curT_ ? curT_->GetComponent<Collider>() : nullptr;
  if (!holdOn) {
    LetGo();
    return;
  }
  // With the collider's top at 5, the robot lets go once its position passes 4.8, and the forward
  // and upward push carries it over the edge.
  if (t.position().y > holdOn->bounds().max().y - 0.2f) {
    LetGo();
    if (rb) rb->SetVelocity(t.forward() * 3.f + t.up() * 3.f);
    return;
  }
  Vector3 next = t.position() + (t.up() * c.v + t.right() * c.h) * c.climbSpeed * dt;
  if (rb)
    rb->MovePosition(next);
  else
    t.SetPosition(next);
}

}  // namespace mc
