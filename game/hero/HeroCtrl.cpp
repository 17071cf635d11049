#include "game/hero/HeroCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/CapsuleSweep.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/services/SoundManager.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/PlayerIntent.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// Upward speed of a flight that starts under water, until it is clear of the surface.
constexpr float kRiseFromWater = 4.f;
}  // namespace

// ------------------------------------------------------------------ set-up

void HeroCtrl::Awake() {
  anim_ = GetComponent<Animator>();
  capsule_ = GetComponent<CapsuleCollider>();
  rb_ = GetComponent<Rigidbody>();
  if (anim_) anim_->speed = animSpeed;
  if (!rootBone)
    Log::Info(
        "Root Bone not assigned! -  Please assign your character's root bone to the Root Bone "
        "field");
  if (anim_ && anim_->layerCount() > 1) anim_->SetLayerWeight(1, 1.f);
  if (rb_) {
    rb_->SetMass(3.f);
    rb_->SetFreezeRotation(true);
  }
  Physics::IgnoreLayerCollision(Layers::Ragdoll, Layers::FlyingRobot);
  cacheDist = climbCheckDistance;
  cam = GameObject::FindWithTag(Tags::MainCamera);

  // Park the ragdoll limbs until a ragdoll releases them.
  bones.clear();
  bonePoses_.clear();
  std::vector<Transform*> stack{&transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    bones.push_back(go);
    if (auto* body = go->GetComponent<Rigidbody>(); body && body != rb_.get()) {
      body->SetIsKinematic(true);
      bonePoses_.push_back({go, t->localPosition(), t->localRotation()});
    }
    for (auto* c : go->GetComponents<Collider>())
      if (c != static_cast<Collider*>(capsule_.get())) c->SetIsTrigger(true);
    for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
  }
  StartRoutine("NextWeapon", NextWeapon());
}

HeroCamera* HeroCtrl::OrbitCamera() const {
  return GetComponent<HeroCamera>();
}
HeroControllerExtension* HeroCtrl::Extension() const {
  return GetComponent<HeroControllerExtension>();
}

// ------------------------------------------------------------------ input

// The step's intent: each press reaches exactly one physics step, also in frames that run
// none or two.
void HeroCtrl::SampleInput() {
  const PlayerIntent& intent = PlayerIntent::Current();
  const PlayerIntent::Presses& pressed = intent.stepPresses;
  doLShift = intent.sprint;
  mX = doLShift ? 0.f : intent.look.x;
  h = intent.move.x;
  v = intent.move.y;
  doJumpDown = pressed.jump;
  doFwd = pressed.forward;
  doBack = pressed.back;
  doLeft = pressed.left;
  doRight = pressed.right;
  doNextWeapon = pressed.nextWeapon;
  doClimb = pressed.climb;
  doWalk = pressed.walk;
  doSprint = pressed.sprint;
  doSneak = pressed.sneak;
  doDance1 = pressed.dance1;
  doDance2 = pressed.dance2;
  doDance3 = pressed.dance3;
  doPullLever = pressed.pullLever;
  doPushButton = pressed.pushButton;
  doThrow = pressed.throwing;
}

// ------------------------------------------------------------------ casts

bool HeroCtrl::IsOwnCollider(const Collider* c) const {
  if (!c) return false;
  const GameObject* go = c->gameObject();
  return go == gameObject() || go->transform().IsChildOf(&transform());
}

bool HeroCtrl::CastIgnoringSelf(const Vector3& origin, const Vector3& dir, float length, int mask,
                                RaycastHit& hit) const {
  auto hits = Physics::RaycastAll(origin, dir, length, mask, QueryTriggerInteraction::Ignore, true);
  for (auto& h : hits)
    if (!IsOwnCollider(h.collider.get())) {
      hit = h;
      return true;
    }
  return false;
}

float HeroCtrl::CapsuleCentreHeight() const {
  return capsule_ ? capsule_->center().y : 1.f;
}
float HeroCtrl::CapsuleRadius() const {
  return capsule_ ? capsule_->radius() : 0.5f;
}
float HeroCtrl::CapsuleHeight() const {
  return capsule_ ? capsule_->height() : 2.f;
}

void HeroCtrl::GroundedTest() {
  Vector3 up = transform().up();
  Vector3 origin = transform().position() + up * CapsuleCentreHeight();
  RaycastHit hit;
  grounded = CastIgnoringSelf(origin, -up, groundedDistance, groundLayers, hit);
  groundHit = grounded ? hit : RaycastHit{};
}

// A robot at rest with its centre past an edge (a landing pad, a kerb) sits on the rim of its
// rounded base and creeps off it for seconds: step it clear of the edge at once, so that it
// stands on the lower ground. Only at rest: walking onto a kerb rides over the edge.
void HeroCtrl::SettleOffEdge() {
  if (!grounded || !rb_ || rb_->isKinematic() || !capsule_ || h != 0.f || v != 0.f) return;
  if (std::fabs(rb_->velocity().y) > 0.5f) return;  // still falling or jumping
  Transform& t = transform();
  const Vector3 up = t.up();
  const float r = CapsuleRadius();
  const Vector3 base =
      t.TransformPoint(capsule_->center()) - up * (CapsuleHeight() * 0.5f - r);  // bottom sphere
  RaycastHit rim;
  const float lift = 0.15f;
  if (!Physics::SphereCast(base + up * lift, r * 0.98f, -up, rim, 2.f * lift, groundLayers,
                           QueryTriggerInteraction::Ignore))
    return;
  // Resting on what lies under the centre: level ground.
  if (rim.point.y < groundHit.point.y + 0.02f) return;
  if (math::Distance(base, rim.point) > r + 0.02f) return;  // not touching it
  Vector3 away = math::ProjectOnPlane(base - rim.point, up);
  float off = glm::length(away);
  if (off < 0.05f) return;
  Vector3 move = away / off * (r + 0.03f - off);
  move = CapsuleSweep(*capsule_, groundLayers, 0.1f).Slide(move);
  rb_->SetPosition(rb_->position() + move);
}

// ------------------------------------------------------------------ physics step

void HeroCtrl::OnDisable() {
  h = v = mX = 0.f;
  if (anim_) {
    anim_->SetFloat(HeroAnim::AxisX, 0.f);
    anim_->SetFloat(HeroAnim::AxisY, 0.f);
  }
  if (rb_ && !rb_->isKinematic()) rb_->SetVelocity(Vector3{0.f, rb_->velocity().y, 0.f});
}

void HeroCtrl::FixedUpdate() {
  const float dt = Time::fixedDeltaTime;
  SampleInput();
  if (!anim_) return;
  GroundedTest();
  anim_->SetFloat(HeroAnim::AxisY, v, setFloatDampTime, dt);
  anim_->SetFloat(HeroAnim::AxisX, h, setFloatDampTime, dt);
  anim_->SetBool(HeroAnim::Grounded, grounded);
  switch (baseState) {
    case BaseState::Base:
    case BaseState::Combat:
      GroundStep(dt);
      break;
    case BaseState::Fly:
      FlightStep(dt);
      break;
    case BaseState::Climb:
      ClimbStep(dt);
      break;
    case BaseState::Swim:
      SwimStep(dt);
      break;
    case BaseState::PhysX:
      RagdollStep(dt);
      break;
  }
}

void HeroCtrl::Turn(float dt) {
  transform().Rotate(Vector3{0.f, dt * mX * rotSpeed * 0.5f, 0.f});
}

void HeroCtrl::LoadGraph(const Graph& g) {
  if (anim_ && g) anim_->SetRuntimeAnimatorController(g);
}

void HeroCtrl::LoadBaseGraph() {
  LoadGraph(isPersonInHand && animCtrl.baseCWithPersonInHand ? animCtrl.baseCWithPersonInHand
                                                             : animCtrl.baseC);
}

void HeroCtrl::GroundStep(float dt) {
  // 1. One action per step.
  if (doNextWeapon && canNextWeapon) {
    StartRoutine("NextWeapon", NextWeapon());
  } else if (doCombat && canDrawHolster) {
    if (baseState == BaseState::Combat) {
      // The equip button again puts the weapon away: back on foot.
      StartRoutine("JustHolster", JustHolster());
      baseState = BaseState::Base;
    } else {
      if (weaponState == WeaponState::None) return;
      WeaponSlot w = Slot(weaponState);
      StartRoutine("DrawHolster", DrawHolster(w.draw, w.hand, w.holster));
      anim_->SetBool(w.param, true);
      baseState = BaseState::Combat;
    }
  } else if (doDance1 || doDance2 || doDance3) {
    anim_->SetBool(HeroAnim::Dance, true);
    anim_->SetInteger(HeroAnim::RandomM, doDance1 ? 1 : doDance2 ? 2 : 3);
  } else if (doPullLever || doPushButton || doThrow) {
    anim_->SetBool(doPullLever    ? HeroAnim::Pull
                   : doPushButton ? HeroAnim::Push
                                  : HeroAnim::Throw,
                   true);
  } else if (doFly && !isFlying && !isNotFlying) {
    isFlying = true;
    if (!canFly) return;
    TakeOff();
  } else if (doClimb) {
    if (!canClimb) return;
    CheckClimb();
    if (climbState != ClimbState::None && animCtrl.climb) {
      LoadGraph(animCtrl.climb);
      StartRoutine("JustHolster", JustHolster());
      baseState = BaseState::Climb;
    }
  }

  // 2. The double-tap watcher.
  if (canEvade && !isDoubleTap) StartRoutine("DoubleTap", DoubleTap(doubleTapSpeed, 1.f));

  // 3. A long fall turns into a ragdoll (judged on last step's state).
  if (canRagdoll) {
    if (st.IsTag("Fall") && anim_->enabled()) {
      if (st.normalizedTime > startRagTime && !anim_->IsInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
      StartRagdoll();
    }
    if (baseState == BaseState::PhysX) return;
  }

  // 4.
  st = anim_->GetCurrentAnimatorStateInfo(0);

  if (grounded) {
    if (doJumpDown && canJump && !st.IsTag("Jump") && !st.IsTag("Land")) {
      anim_->SetBool(HeroAnim::Jump, true);
      if (!st.IsTag("LedgeJump") && rb_) rb_->SetVelocity(transform().up() * jumpHeight);
    }
    if (rb_ && !rb_->isKinematic()) rb_->SetVelocity(Vector3{0.f, rb_->velocity().y, 0.f});
    SettleOffEdge();
    if (canRotate && !doLShift) Turn(dt);
    if (doWalk) {
      if (st.IsName("WalkTree.TreeW")) {
        anim_->SetBool(HeroAnim::Walking, false);
      } else {
        anim_->SetBool(HeroAnim::Walking, true);
        anim_->SetBool(HeroAnim::Sneaking, false);
        anim_->SetBool(HeroAnim::Sprinting, false);
      }
    } else if (doSprint) {
      if (st.IsName("SprintTree.TreeS")) {
        anim_->SetBool(HeroAnim::Sprinting, false);
      } else {
        anim_->SetBool(HeroAnim::Sprinting, true);
        anim_->SetBool(HeroAnim::Walking, false);
        anim_->SetBool(HeroAnim::Sneaking, false);
      }
    } else if (doSneak) {
      if (st.IsName("SneakTree.TreeSn")) {
        anim_->SetBool(HeroAnim::Sneaking, false);
      } else {
        anim_->SetBool(HeroAnim::Sneaking, true);
        anim_->SetBool(HeroAnim::Walking, false);
        anim_->SetBool(HeroAnim::Sprinting, false);
      }
    }
    GameObject* under = groundHit.gameObject();
    anim_->SetBool(HeroAnim::Balancing, under && under->layer == Layers::Climbable);
    if (anim_->GetBool(HeroAnim::CanLand)) {
      groundTime = 0.f;
    } else {
      groundTime += dt;
      if (groundTime >= 0.4f) anim_->SetBool(HeroAnim::CanLand, true);
    }
  } else {
    if (groundTime <= 0.3f) {
      groundTime += dt;
      anim_->SetBool(HeroAnim::CanLand, groundTime >= 0.2f);
    }
    if (canRotate) Turn(dt);
    WallRun();
  }

  // 7. One-shot parameters end once their state plays.
  if (anim_->IsInTransition(0)) return;
  if (st.IsTag("Jump") || st.IsTag("LedgeJump")) {
    anim_->SetBool(HeroAnim::Jump, false);
  } else if (st.IsTag("Dance")) {
    anim_->SetBool(HeroAnim::Dance, false);
  } else if (st.IsTag("Action")) {
    anim_->SetBool(HeroAnim::Pull, false);
    anim_->SetBool(HeroAnim::Push, false);
    anim_->SetBool(HeroAnim::Throw, false);
  } else if (st.IsTag("StandUp")) {
    anim_->SetInteger(HeroAnim::RandomM, 3);
    anim_->SetBool(HeroAnim::StandUp, false);
  }
  // 8.
  if (st.IsTag("Evade"))
    for (AnimParam p : {HeroAnim::Evade_F, HeroAnim::Evade_B, HeroAnim::Evade_L, HeroAnim::Evade_R})
      anim_->SetBool(p, false);
  if (st.IsTag("WallRun") && grounded)
    for (AnimParam p : {HeroAnim::WallRunL, HeroAnim::WallRunR, HeroAnim::WallRunUp})
      anim_->SetBool(p, false);
}

void HeroCtrl::TakeOff() {
  if (rb_) {
    rb_->SetUseGravity(false);
    rb_->SetVelocity(math::Up * 5.f);
  }
  anim_->SetBool(HeroAnim::Jump, true);
  if (SoundManager::instance) SoundManager::instance->PlayFlyTakeOffSound();
  if (auto* ext = Extension()) ext->SetFlyParticles(true);
  if (animCtrl.fly || animCtrl.flyWithPersonInHand) {
    LoadGraph(isPersonInHand ? animCtrl.flyWithPersonInHand : animCtrl.fly);
    StartRoutine("JustHolster", JustHolster());
    baseState = BaseState::Fly;
  }
}

void HeroCtrl::FlightStep(float dt) {
  if (rb_) rb_->SetDrag(flyDrag);
  if (mX != 0.f) transform().Rotate(Vector3{0.f, mX * dt * diveRotSpeed * 5.f, 0.f});
  if (doFly && !isFlying && water_) {
    // Landing over the water it took off from: back to swimming.
    EnterWater(water_.get());
    return;
  }
  if (doFly && !isFlying) {
    if (rb_) rb_->SetUseGravity(true);
    if (auto* ext = Extension()) ext->SetFlyParticles(false);
    if (animCtrl.baseC || animCtrl.baseCWithPersonInHand) {
      if (rb_) rb_->SetDrag(baseDrag);
      LoadGraph(isPersonInHand ? animCtrl.baseCWithPersonInHand : animCtrl.baseC);
      baseState = BaseState::Base;
      // The flight is over: the stick no longer drives the body (a robot stopped at a pick-up
      // on a roof must not be sent on at flying speed over the edge).
      return;
    }
  }
  if (h == 0.f && v == 0.f) return;  // hover: the body coasts under drag
  if (!cam) cam = GameObject::FindWithTag(Tags::MainCamera);
  Vector3 camForward = cam ? cam->transform().forward() : transform().forward();
  Vector3 d = transform().right() * h + camForward * v;
  if (!rb_) return;
  if (!grounded) {
    Vector3 velocity = math::Normalized(d) * flySpeed;
    // Out of the water it took off from before anything else.
    if (water_ && transform().position().y < waterSurface_ + 0.3f)
      velocity.y = std::max(velocity.y, kRiseFromWater);
    // Along a wall, not stuck to it.
    if (capsule_) velocity = CapsuleSweep(*capsule_, groundLayers).SlideVelocity(velocity, dt);
    rb_->SetVelocity(velocity);
  } else {
    groundTime += dt;
    if (groundTime > 0.6f) {
      rb_->SetVelocity(math::Lerp(Vector3{0.f}, math::Up * 22.f, math::Clamp01(groundTime)));
      groundTime = 0.f;
    }
  }
}

// ------------------------------------------------------------------ root motion and tilt

void HeroCtrl::OnAnimatorMove() {
  if (!anim_ || (baseState != BaseState::Base && baseState != BaseState::Combat)) return;
  Vector3 delta = anim_->deltaPosition() * moveSpeed;
  // The walk is swept through the scenery first: it stops at a wall and slides along it.
  if (capsule_) {
    Vector3 planar{delta.x, 0.f, delta.z};
    delta = CapsuleSweep(*capsule_, groundLayers, stepOffset).Slide(planar) +
            Vector3{0.f, delta.y, 0.f};
  }
  if (rb_)
    rb_->SetPosition(rb_->position() + delta);
  else
    transform().SetPosition(transform().position() + delta);
  transform().SetRotation(transform().rotation() * anim_->deltaRotation());
}

float HeroCtrl::TiltTarget(float angle, bool onGround) {
  if (onGround) return 0.f;
  return angle < 150.f ? angle - 90.f : 140.f;
}

void HeroCtrl::LateUpdate() {
  float speed = 0.f;
  if (canSwim && baseState == BaseState::Swim)
    speed = diveRotSpeed;
  else if (canFly && baseState == BaseState::Fly)
    speed = flyRotSpeed;
  else
    return;
  if (!cam) cam = GameObject::FindWithTag(Tags::MainCamera);
  Vector3 camForward = cam ? cam->transform().forward() : transform().forward();
  float a = math::Angle(camForward, transform().up());
  float target = TiltTarget(a, grounded);
  curAngle = math::Lerp(curAngle, target, math::Clamp01(Time::deltaTime * speed));
  // Our rig's spine runs along the bone's Y axis, so the lean turns about its X (pitch) axis.
  if (curAngle > 5.f && rootBone)
    rootBone->transform().SetLocalRotation(rootBone->transform().localRotation() *
                                           math::Euler(curAngle, 0.f, 0.f));
}

// ------------------------------------------------------------------ flight requests

void HeroCtrl::StartFlying() {
  if (auto* c = OrbitCamera()) c->minAngleY = -50, c->maxAngleY = 60;
  isFlying = false;
  isNotFlying = false;
  if (baseState != BaseState::Fly) {
    if (auto* ext = Extension()) ext->SetFlyParticles(true);
    doFly = !doFly;
    StartRoutine("IsFlyStarted", IsFlyStarted());
  } else {
    RobotFlyingStopped();
  }
}

Routine HeroCtrl::IsFlyStarted() {
  co_await WaitForSeconds(0.1f);
  doFly = !doFly;
  StartFlying();
}

void HeroCtrl::StopFlying() {
  if (auto* c = OrbitCamera()) c->minAngleY = 5, c->maxAngleY = 5;
  isFlying = false;
  isNotFlying = true;
  if (baseState == BaseState::Fly) {
    if (auto* ext = Extension()) ext->SetFlyParticles(false);
    doFly = !doFly;
    StartRoutine("IsFlyStopped", IsFlyStopped());
  } else {
    RobotFlyingStopped();
  }
}

Routine HeroCtrl::IsFlyStopped() {
  co_await WaitForSeconds(0.1f);
  doFly = !doFly;
  StopFlying();
}

// ------------------------------------------------------------------ carrying

void HeroCtrl::PickUpPerson() {
  if (!anim_ || !animCtrl.baseC || anim_->runtimeAnimatorController() != animCtrl.baseC) return;
  isPersonInHand = !isPersonInHand;
  anim_->SetBool(HeroAnim::PickUp, true);
}

void HeroCtrl::SetPickUpAnimValue(bool value) {
  if (anim_) anim_->SetBool(HeroAnim::PickUp, value);
}

void HeroCtrl::ChangeAnimator() {
  LoadGraph(animCtrl.baseCWithPersonInHand);
}

void HeroCtrl::GotoNormalMode() {
  StopFlying();
  isPersonInHand = !isPersonInHand;
  LoadGraph(animCtrl.baseC);
}

}  // namespace mc
