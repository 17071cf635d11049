#include "game/hero/HeroSwimState.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/HeroFlyState.h"
#include "game/hero/WaterVolume.h"

namespace mc {

using BaseState = HeroCtrl::BaseState;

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

void HeroSwimState::OnTriggerEnter(Collider* other) {
  if (!IsWater(other) || !hero_.canSwim || hero_.baseState == BaseState::PhysX) return;
  EnterWater(other);
}

void HeroSwimState::EnterWater(Collider* other) {
  HeroCtrl& c = hero_;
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
  underSurface_ = c.transform().position().y < waterSurface_;
  climbingOut_ = false;
  fromFlight_ = c.baseState == BaseState::Fly;
  if (c.rb_) {
    c.rb_->SetUseGravity(false);
    c.rb_->SetVelocity(-math::Up * 5.f);
  }
  if (c.animCtrl.swim) c.Become(BaseState::Swim);
}

void HeroSwimState::Enter() {
  HeroCtrl& c = hero_;
  c.LoadGraph(c.animCtrl.swim);
  c.StartRoutine(HeroCtrl::kJustHolster, c.JustHolster());
  if (fromFlight_) c.fly_->EndInWater();
}

void HeroSwimState::OnTriggerExit(Collider* other) {
  HeroCtrl& c = hero_;
  if (!IsWater(other) || !c.canSwim || c.baseState == BaseState::PhysX) return;
  if (water_.get() == other) water_ = nullptr;
  climbingOut_ = false;
  if (c.ripple) c.ripple->Stop();
  // A robot that took off from the water flies on.
  if (c.baseState == BaseState::Fly) return;
  if (c.rb_) c.rb_->SetUseGravity(true);
  if (c.animCtrl.baseC || c.animCtrl.baseCWithPersonInHand) {
    if (c.rb_) c.rb_->SetDrag(c.baseDrag);
    c.LoadBaseGraph();
    c.Become(BaseState::Base);
  }
}

// A bank the way `direction` points (the way the robot swims), low enough above the water to
// climb out onto: its top.
bool HeroSwimState::BankAhead(const Vector3& direction, float& top) const {
  const HeroCtrl& c = hero_;
  const Transform& t = c.transform();
  Vector3 forward = math::ProjectOnPlane(direction, math::Up);
  if (glm::length(forward) < 1e-3f) return false;
  forward = glm::normalize(forward);
  const float reach = c.CapsuleRadius() + 0.5f;
  Vector3 chest = t.position() + math::Up * (c.CapsuleHeight() * 0.5f);
  RaycastHit wall;
  if (!c.CastIgnoringSelf(chest, forward, reach, c.groundLayers, wall)) return false;
  // Straight down onto the bank, just past its edge.
  Vector3 above = wall.point + forward * 0.3f;
  above.y = std::max(waterSurface_, t.position().y + c.CapsuleHeight()) + kBankReach;
  RaycastHit ground;
  if (!c.CastIgnoringSelf(above, -math::Up, 2.f * kBankReach + c.CapsuleHeight(), c.groundLayers,
                          ground))
    return false;
  top = ground.point.y;
  return top <= waterSurface_ + kBankReach && top > t.position().y + 0.2f;
}

void HeroSwimState::Splash(const Vector3& at) {
  if (!hero_.splash) return;
  hero_.splash->transform().SetPosition(at);
  hero_.splash->Emit(24);
}

// A splash where the robot breaks the surface on its way in, and a ripple round it while it
// swims.
void HeroSwimState::Ripple(const Vector3& at, bool under) {
  if (under && !underSurface_) Splash({at.x, waterSurface_, at.z});
  underSurface_ = under;
  ParticleSystem* ripple = hero_.ripple.get();
  if (!ripple) return;
  ripple->transform().SetPosition({at.x, waterSurface_ + 0.02f, at.z});
  if (under && !ripple->isPlaying())
    ripple->Play();
  else if (!under && ripple->isPlaying())
    ripple->Stop();
}

// Swimming: the stick swims where the robot faces, the touch pad turns it, the fly request takes
// off, and pushing against a bank (or the jump button there) climbs out onto it.
void HeroSwimState::Step(float dt) {
  HeroCtrl& c = hero_;
  Rigidbody* rb = c.rb_.get();
  Transform& t = c.transform();
  if (c.canRotate) c.Turn(dt);
  if (c.doFly && !c.isFlying && !c.isNotFlying) {
    c.isFlying = true;
    if (c.canFly) c.fly_->TakeOff();
    return;
  }
  if (!rb || rb->isKinematic()) return;
  const Vector3 at = t.position();
  const Vector3 push = math::ProjectOnPlane(t.forward() * c.v + t.right() * c.h, math::Up);
  Vector3 planar = push * c.swimSpeed;
  float vy = rb->velocity().y;

  // Any push against a bank climbs out, sideways or backwards too, not only facing it; the jump
  // button climbs out over the bank ahead.
  float top = 0.f;
  const bool pushing = glm::length(push) > 0.2f;
  const Vector3 towards = pushing ? push : t.forward();
  if (!climbingOut_ && (pushing || c.doJumpDown) && BankAhead(towards, top)) {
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
      planar = climbDirection_ * c.swimSpeed;
    }
  } else if (c.doJumpDown) {
    vy = c.jumpHeight * 0.75f;  // a kick out of the water that falls back in
  } else {
    // Float with the shoulders at the waterline, clear of the basin floor.
    float target = std::max(waterSurface_ - c.CapsuleHeight() * c.swimDepth, waterFloor_ + 0.05f);
    const float w = kFloatStiffness;
    vy += (w * w * (target - at.y) - 2.f * w * vy) * dt;
  }
  vy = math::Clamp(vy, -kMaxVerticalSpeed, kMaxVerticalSpeed);
  rb->SetVelocity(planar + math::Up * vy);
  Ripple(at, at.y < waterSurface_);
}

}  // namespace mc
