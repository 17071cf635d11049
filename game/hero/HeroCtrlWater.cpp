// HeroCtrl in water: entering and leaving a "WaterTrigger" volume, and swimming in it. However
// the robot comes in (walking off a bank, flying or falling from above), it floats with its
// shoulders at the waterline and leaves the same ways: over a bank, or by taking off.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/WaterVolume.h"

namespace mc {

namespace {
// The float is a critically damped spring towards the swimming height (rad/s).
constexpr float kFloatStiffness = 4.f;
constexpr float kMaxVerticalSpeed = 6.f;
constexpr float kClimbOutSpeed = 3.f;
// A bank is climbed out onto when its top is at most this far above the surface.
constexpr float kBankReach = 1.2f;

bool IsWater(const Collider* c) {
  return c && c->gameObject()->name == "WaterTrigger";
}
}  // namespace

bool HeroCtrl::InWater(float& surface) const {
  if (baseState != BaseState::Swim || !water_) return false;
  surface = waterSurface_;
  return true;
}

void HeroCtrl::OnTriggerEnter(Collider* other) {
  if (!IsWater(other) || !canSwim || baseState == BaseState::PhysX) return;
  EnterWater(other);
}

void HeroCtrl::EnterWater(Collider* other) {
  // The surface and floor as the city drew them; a bare trigger is water up to its top.
  Bounds box = other->bounds();
  if (auto* volume = other->GetComponent<WaterVolume>()) {
    waterSurface_ = volume->surfaceHeight;
    waterFloor_ = volume->surfaceHeight - volume->depth;
  } else {
    waterSurface_ = box.max().y;
    waterFloor_ = box.min().y;
  }
  water_ = other;
  underSurface_ = transform().position().y < waterSurface_;
  climbingOut_ = false;
  const bool wasFlying = baseState == BaseState::Fly;
  if (rb_) {
    rb_->SetUseGravity(false);
    rb_->SetVelocity(-math::Up * 5.f);
  }
  if (animCtrl.swim) {
    LoadGraph(animCtrl.swim);
    StartRoutine("JustHolster", JustHolster());
    baseState = BaseState::Swim;
    if (wasFlying) EndFlightInWater();
  }
}

// A flight that ends in the water ends as a landing would: jets off, the body's ground drag, the
// camera's on-foot limits, and the coordinator told that the robot no longer flies.
void HeroCtrl::EndFlightInWater() {
  if (auto* ext = Extension()) ext->SetFlyParticles(false);
  if (rb_) rb_->SetDrag(baseDrag);
  if (auto* c = OrbitCamera()) c->minAngleY = 5, c->maxAngleY = 5;
  RobotFlyingStopped();
}

void HeroCtrl::OnTriggerExit(Collider* other) {
  if (!IsWater(other) || !canSwim || baseState == BaseState::PhysX) return;
  if (water_.get() == other) water_ = nullptr;
  climbingOut_ = false;
  if (ripple) ripple->Stop();
  // A robot that took off from the water flies on.
  if (baseState == BaseState::Fly) return;
  if (rb_) rb_->SetUseGravity(true);
  if (animCtrl.baseC || animCtrl.baseCWithPersonInHand) {
    if (rb_) rb_->SetDrag(baseDrag);
    LoadBaseGraph();
    baseState = BaseState::Base;
  }
}

// A bank the way `direction` points (the way the robot swims), low enough above the water to
// climb out onto: its top.
bool HeroCtrl::BankAhead(const Vector3& direction, float& top) const {
  const Transform& t = transform();
  Vector3 forward = math::ProjectOnPlane(direction, math::Up);
  if (glm::length(forward) < 1e-3f) return false;
  forward = glm::normalize(forward);
  const float reach = CapsuleRadius() + 0.5f;
  Vector3 chest = t.position() + math::Up * (CapsuleHeight() * 0.5f);
  RaycastHit wall;
  if (!CastIgnoringSelf(chest, forward, reach, groundLayers, wall)) return false;
  // Straight down onto the bank, just past its edge.
  Vector3 above = wall.point + forward * 0.3f;
  above.y = std::max(waterSurface_, t.position().y + CapsuleHeight()) + kBankReach;
  RaycastHit ground;
  if (!CastIgnoringSelf(above, -math::Up, 2.f * kBankReach + CapsuleHeight(), groundLayers, ground))
    return false;
  top = ground.point.y;
  return top <= waterSurface_ + kBankReach && top > t.position().y + 0.2f;
}

void HeroCtrl::Splash(const Vector3& at) {
  if (!splash) return;
  splash->transform().SetPosition(at);
  splash->Emit(24);
}

// Swimming: the stick swims where the robot faces, the touch pad turns it, the fly request takes
// off, and pushing against a bank (or the jump button there) climbs out onto it.
void HeroCtrl::SwimStep(float dt) {
  Transform& t = transform();
  if (canRotate) Turn(dt);
  if (doFly && !isFlying && !isNotFlying) {
    isFlying = true;
    if (canFly) TakeOff();
    return;
  }
  if (!rb_ || rb_->isKinematic()) return;
  const Vector3 at = t.position();
  const Vector3 push = math::ProjectOnPlane(t.forward() * v + t.right() * h, math::Up);
  Vector3 planar = push * swimSpeed;
  float vy = rb_->velocity().y;

  // Any push against a bank climbs out, sideways or backwards too, not only facing it; the jump
  // button climbs out over the bank ahead.
  float top = 0.f;
  const bool pushing = glm::length(push) > 0.2f;
  const Vector3 towards = pushing ? push : t.forward();
  if (!climbingOut_ && (pushing || doJumpDown) && BankAhead(towards, top)) {
    climbingOut_ = true;
    bankTop_ = top;
    climbDirection_ = glm::normalize(math::ProjectOnPlane(towards, math::Up));
  }
  if (climbingOut_ && glm::dot(push, climbDirection_) < -0.2f) climbingOut_ = false;
  if (climbingOut_) {
    // Up the bank's face, then on onto it; leaving the water ends the swim.
    if (at.y < bankTop_ + 0.05f) {
      vy = kClimbOutSpeed;
      planar = Vector3{0.f};
    } else {
      vy = 0.f;
      planar = climbDirection_ * swimSpeed;
    }
  } else if (doJumpDown) {
    vy = jumpHeight * 0.75f;  // a kick out of the water that falls back in
  } else {
    // Float with the shoulders at the waterline, clear of the basin floor.
    float target = std::max(waterSurface_ - CapsuleHeight() * swimDepth, waterFloor_ + 0.05f);
    const float w = kFloatStiffness;
    vy += (w * w * (target - at.y) - 2.f * w * vy) * dt;
  }
  vy = math::Clamp(vy, -kMaxVerticalSpeed, kMaxVerticalSpeed);
  rb_->SetVelocity(planar + math::Up * vy);

  // A splash where the robot breaks the surface on its way in, and a ripple round it while
  // it swims.
  bool under = at.y < waterSurface_;
  if (under && !underSurface_) Splash({at.x, waterSurface_, at.z});
  underSurface_ = under;
  if (ripple) {
    ripple->transform().SetPosition({at.x, waterSurface_ + 0.02f, at.z});
    if (under && !ripple->isPlaying())
      ripple->Play();
    else if (!under && ripple->isPlaying())
      ripple->Stop();
  }
}

}  // namespace mc
