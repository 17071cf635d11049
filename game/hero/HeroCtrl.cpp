/*
 * Drives the hero as a hub: input, ground contact, root motion and body tilt are handled here,
 * while each way of moving lives in a state object. Every physics step samples input, tests the
 * ground, feeds the animator and then hands control to the state that baseState selects. Become is
 * the switch between states and runs their exit and entry hooks. The states share the hero's
 * fields, so the values sampled at the start of a step are what they act on. Root motion moves the
 * body only on foot, and LateUpdate leans it only while swimming or flying.
 */
#include "game/hero/HeroCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/CapsuleSweep.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroClimbState.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroFlyState.h"
#include "game/hero/HeroRagdollState.h"
#include "game/hero/HeroSwimState.h"
#include "game/hero/HeroWalkState.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/PlayerIntent.h"
#include "game/state/Tags.h"

namespace mc {

// ------------------------------------------------------------------ set-up

HeroCtrl::HeroCtrl()
    : walk_(std::make_unique<HeroWalkState>(*this)),
      fly_(std::make_unique<HeroFlyState>(*this)),
      climb_(std::make_unique<HeroClimbState>(*this)),
      swim_(std::make_unique<HeroSwimState>(*this)),
      ragdoll_(std::make_unique<HeroRagdollState>(*this)) {}

// Defined here because the header only forward-declares the state classes, and unique_ptr needs
// the complete types to delete them.
HeroCtrl::~HeroCtrl() = default;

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
    // Keeps collisions from tipping the robot over; its heading is changed by the code through the
    // transform instead.
    rb_->SetFreezeRotation(true);
  }
  Physics::IgnoreLayerCollision(Layers::Ragdoll, Layers::FlyingRobot);
  climb_->SetReach(climbCheckDistance);
  cam = GameObject::FindWithTag(Tags::MainCamera);
  ragdoll_->ParkLimbs();
  // Steps from None to the first weapon whose holster is assigned, so that holster is visible from
  // the start.
  StartRoutine(kNextWeapon, NextWeapon());
}

// Base and Combat share the walk state, which is also the fallback for a value outside the enum.
HeroState& HeroCtrl::StateOf(BaseState state) {
  switch (state) {
    case BaseState::Fly:
      return *fly_;
    case BaseState::Climb:
      return *climb_;
    case BaseState::Swim:
      return *swim_;
    case BaseState::PhysX:
      return *ragdoll_;
    case BaseState::Base:
    case BaseState::Combat:
      break;
  }
  return *walk_;
}

void HeroCtrl::Become(BaseState next) {
  HeroState& from = StateOf(baseState);
  HeroState& to = StateOf(next);
  // Compares state objects, not enum values: going from Base to Combat stays in the walk state, so
  // Exit is skipped but Enter still runs.
  if (&from != &to) from.Exit();
  // Set before Enter, so the entry code already sees the new baseState.
  baseState = next;
  to.Enter();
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
  // Sprint suppresses turning by look input; the sideways move input stays in h.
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
  // A collider on any child of the hero counts as its own, so limbs and held items are passed
  // through as well as the capsule.
  if (!c) return false;
  const GameObject* go = c->gameObject();
  return go == gameObject() || go->transform().IsChildOf(&transform());
}

bool HeroCtrl::CastIgnoringSelf(const Vector3& origin, const Vector3& dir, float length, int mask,
                                RaycastHit& hit) const {
  // Asks for every hit because a ray that starts inside the body may meet the hero's own colliders
  // before the scenery. On a miss, hit is left untouched.
  auto hits = Physics::RaycastAll(origin, dir, length, mask, QueryTriggerInteraction::Ignore, true);
  for (auto& h : hits)
    if (!IsOwnCollider(h.collider.get())) {
      hit = h;
      return true;
    }
  return false;
}

float HeroCtrl::CapsuleCentreHeight() const {
  // Without a capsule the three helpers describe a body 2 high and 0.5 in radius, centred 1 above
  // the origin.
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
  // The ray starts at the capsule's centre, so the reach below the origin is what remains: with a
  // centre at 1 and groundedDistance 1.5, ground up to 0.5 below the hero's position counts.
  grounded = CastIgnoringSelf(origin, -up, groundedDistance, groundLayers, hit);
  groundHit = grounded ? hit : RaycastHit{};
}

// ------------------------------------------------------------------ physics step

void HeroCtrl::OnDisable() {
  h = v = mX = 0.f;
  if (anim_) {
    anim_->SetFloat(HeroAnim::AxisX, 0.f);
    anim_->SetFloat(HeroAnim::AxisY, 0.f);
  }
  // Keeps the vertical speed, so a robot switched off in mid-air goes on falling. A kinematic body
  // is left alone.
  if (rb_ && !rb_->isKinematic()) rb_->SetVelocity(Vector3{0.f, rb_->velocity().y, 0.f});
}

void HeroCtrl::FixedUpdate() {
  const float dt = Time::fixedDeltaTime;
  SampleInput();
  if (!anim_) return;
  // Runs before the state's Step, so that the state and the animator work with this step's ground
  // contact.
  GroundedTest();
  anim_->SetFloat(HeroAnim::AxisY, v, setFloatDampTime, dt);
  anim_->SetFloat(HeroAnim::AxisX, h, setFloatDampTime, dt);
  anim_->SetBool(HeroAnim::Grounded, grounded);
  StateOf(baseState).Step(dt);
}

void HeroCtrl::Turn(float dt) {
  // The half makes the real rate half of rotSpeed: at 90, full look input and a step of 0.02 turn
  // the hero 0.9 degrees.
  transform().Rotate(Vector3{0.f, dt * mX * rotSpeed * 0.5f, 0.f});
}

void HeroCtrl::LoadGraph(const Graph& g) {
  if (anim_ && g) anim_->SetRuntimeAnimatorController(g);
}

void HeroCtrl::LoadBaseGraph() {
  // Falls back to the plain base graph when no carrying graph is assigned.
  LoadGraph(isPersonInHand && animCtrl.baseCWithPersonInHand ? animCtrl.baseCWithPersonInHand
                                                             : animCtrl.baseC);
}

// ------------------------------------------------------------------ the states' operations

void HeroCtrl::CheckClimb() {
  climb_->Check();
}
bool HeroCtrl::grabbedTop() const {
  return climb_->grabbedTop();
}
void HeroCtrl::WallRun() {
  walk_->WallRun();
}
Routine HeroCtrl::WallRunCoolDown(float sec) {
  return walk_->WallRunCoolDown(sec);
}
Routine HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
  return walk_->DoubleTap(tapSpeed, coolDown);
}
void HeroCtrl::StartRagdoll() {
  Become(BaseState::PhysX);
}

bool HeroCtrl::InWater(float& surface) const {
  if (baseState != BaseState::Swim || !swim_->water()) return false;
  surface = swim_->surface();
  return true;
}
void HeroCtrl::OnTriggerEnter(Collider* other) {
  swim_->OnTriggerEnter(other);
}
void HeroCtrl::OnTriggerExit(Collider* other) {
  swim_->OnTriggerExit(other);
}

void HeroCtrl::StartFlying() {
  fly_->Request(true);
}
void HeroCtrl::StopFlying() {
  fly_->Request(false);
}

// ------------------------------------------------------------------ root motion and tilt

void HeroCtrl::OnAnimatorMove() {
  if (!anim_ || (baseState != BaseState::Base && baseState != BaseState::Combat)) return;
  Vector3 delta = anim_->deltaPosition() * moveSpeed;
  // The walk is swept through the scenery first: it stops at a wall and slides along it.
  if (capsule_) {
    // Only the horizontal part is swept; the animation's vertical motion is added back unchanged.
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
  // A level camera gives 90 and no tilt; 130, looking down, gives 40; from 150 on the target is a
  // fixed 140. Looking up gives a negative target.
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
  // The clamp keeps a long frame from overshooting the target. At speed 1 and a frame of 0.02,
  // going from 0 towards 40 adds 0.8 degrees.
  curAngle = math::Lerp(curAngle, target, math::Clamp01(Time::deltaTime * speed));
  // Our rig's spine runs along the bone's Y axis, so the lean turns about its X (pitch) axis.
  if (curAngle > 5.f && rootBone)
    rootBone->transform().SetLocalRotation(rootBone->transform().localRotation() *
                                           math::Euler(curAngle, 0.f, 0.f));
}

// ------------------------------------------------------------------ carrying

void HeroCtrl::PickUpPerson() {
  // Works only while the plain base graph is loaded, so a call under the carrying graph or another
  // state's graph changes nothing.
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
