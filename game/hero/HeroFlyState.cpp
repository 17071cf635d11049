#include "game/hero/HeroFlyState.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/CapsuleSweep.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/HeroSwimState.h"
#include "game/services/SoundManager.h"
#include "game/state/Tags.h"

namespace mc {

using BaseState = HeroCtrl::BaseState;

namespace {
// Upward speed of a flight that starts under water, until it is clear of the surface.
constexpr float kRiseFromWater = 4.f;
}  // namespace

void HeroFlyState::TakeOff() {
  HeroCtrl& c = hero_;
  if (c.rb_) {
    c.rb_->SetUseGravity(false);
    c.rb_->SetVelocity(math::Up * 5.f);
  }
  c.anim_->SetBool(HeroAnim::Jump, true);
  if (SoundManager::instance) SoundManager::instance->PlayFlyTakeOffSound();
  if (auto* ext = c.Extension()) ext->SetFlyParticles(true);
  if (c.animCtrl.fly || c.animCtrl.flyWithPersonInHand) c.Become(BaseState::Fly);
}

void HeroFlyState::Enter() {
  HeroCtrl& c = hero_;
  c.LoadGraph(c.isPersonInHand ? c.animCtrl.flyWithPersonInHand : c.animCtrl.fly);
  c.StartRoutine(HeroCtrl::kJustHolster, c.JustHolster());
}

void HeroFlyState::Step(float dt) {
  HeroCtrl& c = hero_;
  Rigidbody* rb = c.rb_.get();
  Transform& t = c.transform();
  if (rb) rb->SetDrag(c.flyDrag);
  if (c.mX != 0.f) t.Rotate(Vector3{0.f, c.mX * dt * c.diveRotSpeed * 5.f, 0.f});
  HeroSwimState& swim = *c.swim_;
  if (c.doFly && !c.isFlying && swim.water()) {
    // Landing over the water it took off from: back to swimming.
    swim.EnterWater(swim.water());
    return;
  }
  if (c.doFly && !c.isFlying) {
    Land();
    // The flight is over: the stick no longer drives the body (a robot stopped at a pick-up
    // on a roof must not be sent on at flying speed over the edge).
    if (c.baseState != BaseState::Fly) return;
  }
  if (c.h == 0.f && c.v == 0.f) return;  // hover: the body coasts under drag
  if (!c.cam) c.cam = GameObject::FindWithTag(Tags::MainCamera);
  Vector3 camForward = c.cam ? c.cam->transform().forward() : t.forward();
  Vector3 d = t.right() * c.h + camForward * c.v;
  if (!rb) return;
  if (!c.grounded) {
    Vector3 velocity = math::Normalized(d) * c.flySpeed;
    // Out of the water it took off from before anything else.
    if (swim.water() && t.position().y < swim.surface() + 0.3f)
      velocity.y = std::max(velocity.y, kRiseFromWater);
    // Along a wall, not stuck to it.
    if (c.capsule_)
      velocity = CapsuleSweep(*c.capsule_, c.groundLayers).SlideVelocity(velocity, dt);
    rb->SetVelocity(velocity);
  } else {
    c.groundTime += dt;
    if (c.groundTime > 0.6f) {
      rb->SetVelocity(math::Lerp(Vector3{0.f}, math::Up * 22.f, math::Clamp01(c.groundTime)));
      c.groundTime = 0.f;
    }
  }
}

void HeroFlyState::Land() {
  HeroCtrl& c = hero_;
  if (c.rb_) c.rb_->SetUseGravity(true);
  if (auto* ext = c.Extension()) ext->SetFlyParticles(false);
  if (!c.animCtrl.baseC && !c.animCtrl.baseCWithPersonInHand) return;
  if (c.rb_) c.rb_->SetDrag(c.baseDrag);
  c.LoadGraph(c.isPersonInHand ? c.animCtrl.baseCWithPersonInHand : c.animCtrl.baseC);
  c.Become(BaseState::Base);
}

// Jets off, the body's ground drag, the camera's on-foot limits, and the coordinator told that
// the robot no longer flies.
void HeroFlyState::EndInWater() {
  HeroCtrl& c = hero_;
  if (auto* ext = c.Extension()) ext->SetFlyParticles(false);
  if (c.rb_) c.rb_->SetDrag(c.baseDrag);
  if (auto* cam = c.OrbitCamera()) cam->minAngleY = 5, cam->maxAngleY = 5;
  HeroCtrl::RobotFlyingStopped();
}

// ------------------------------------------------------------------ flight requests

// A take-off (`up`) or landing request: the camera's limits for the way the robot moves next,
// then the fly flag held up for a tenth of a second, after which the request repeats and, once
// the robot is in the air (or on its feet), tells the coordinator.
void HeroFlyState::Request(bool up) {
  HeroCtrl& c = hero_;
  if (auto* cam = c.OrbitCamera()) cam->minAngleY = up ? -50 : 5, cam->maxAngleY = up ? 60 : 5;
  c.isFlying = false;
  c.isNotFlying = !up;
  const bool flying = c.baseState == BaseState::Fly;
  if (flying == up) {
    HeroCtrl::RobotFlyingStopped();
    return;
  }
  if (auto* ext = c.Extension()) ext->SetFlyParticles(up);
  c.doFly = !c.doFly;
  c.StartRoutine(up ? HeroCtrl::kIsFlyStarted : HeroCtrl::kIsFlyStopped, RequestAgain(up));
}

Routine HeroFlyState::RequestAgain(bool up) {
  co_await WaitForSeconds(0.1f);
  hero_.doFly = !hero_.doFly;
  Request(up);
}

}  // namespace mc
