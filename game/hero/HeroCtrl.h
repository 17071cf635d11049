#pragma once
// The robot hero's locomotion controller: the façade over its ways of moving, each a state of
// its own (HeroWalkState, HeroFlyState, HeroClimbState, HeroSwimState, HeroRagdollState) that
// `baseState` picks. Here: input, the grounded test, root motion, the flight and swim tilt and
// the graph swaps for carrying a person; the hand weapons and the IK passes in
// HeroCtrlCombat.cpp.
#include <cstdint>
#include <memory>

#include "engine/anim/AnimParam.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

class Animator;
class AnimatorController;
class CapsuleCollider;
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class HeroCamera;
class HeroControllerExtension;
class HeroState;
class HeroWalkState;
class HeroFlyState;
class HeroClimbState;
class HeroSwimState;
class HeroRagdollState;

class HeroCtrl : public Behaviour {
 public:
  enum class BaseState : std::int32_t {
    Base = 0,
    Climb = 1,
    Swim = 2,
    Fly = 3,
    Combat = 4,
    PhysX = 5
  };
  enum class WeaponState : std::int32_t { None = 0, Sword = 1, Bow = 2, Rifle = 3, Pistol = 4 };
  enum class ClimbState : std::int32_t {
    Climb = 0,
    Top = 1,
    Corner = 2,
    Wall = 3,
    Area = 4,
    Edge = 5,
    None = 6
  };

  using Graph = std::shared_ptr<const AnimatorController>;
  struct Weapons {
    Ref<GameObject> sword_Hand, sword_Holster, bow_Hand, bow_Holster, bow_Quiver, rifle_Hand,
        rifle_Holster, pistol_Hand, pistol_Holster;
  };
  struct AnimControllers {
    Graph baseC, climb, swim, fly, baseCWithPersonInHand, flyWithPersonInHand;
  };

  using FlyingStopped = Delegate<void()>;
  static inline WorldEvent<FlyingStopped> RobotFlyingStopped;

  // --- settings (scene) ---
  int groundLayers = Physics::AllLayers;
  int wallRunLayers = Physics::AllLayers;
  bool canRotate = true;
  float rotSpeed = 90.f;
  float baseDrag = 0.f;
  float animSpeed = 1.2f;
  float moveSpeed = 1.5f;
  bool canJump = true;
  float jumpHeight = 4.f;
  float groundedDistance = 1.5f;
  float setFloatDampTime = 0.15f;
  bool canFly = true;
  float flySpeed = 7.5f;
  float flyRotSpeed = 1.f;
  float flyDrag = 1.4f;
  float diveRotSpeed = 1.f;
  bool canSwim = true;
  bool canClimb = true;
  int climbLayers = Layers::ClimbMask;
  float climbCheckRadius = 0.4f;
  float climbCheckDistance = 3.f;
  float heightOffsetToEdge = 2.12f;
  bool canEvade = true;
  float doubleTapSpeed = 0.3f;
  bool canWallRun = true;
  bool canRagdoll = true;
  float startRagTime = 0.4f;
  bool startRagdoll = false;
  bool useIdleFeetPlacement = true;
  Ref<GameObject> rootBone;
  Weapons weapons;
  AnimControllers animCtrl;
  // Ways back to the ground state (the game's own settings).
  float climbSpeed = 1.6f;         // m/s along a climbable under the stick
  float swimSpeed = 3.f;           // m/s under the stick in water
  float ragdollRecoverTime = 3.f;  // seconds a ragdoll lies before the robot stands up
  float swimDepth = 0.8f;      // fraction of the body under the waterline: shoulders at the surface
  float stepOffset = 0.35f;    // steps up to this height do not stop a walk
  Ref<ParticleSystem> splash;  // bursts where the robot breaks the water's surface
  Ref<ParticleSystem> ripple;  // rings the robot at the waterline while it swims

  // --- state ---
  BaseState baseState = BaseState::Base;
  WeaponState weaponState = WeaponState::None;
  ClimbState climbState = ClimbState::None;
  float h = 0.f, v = 0.f, mX = 0.f;
  bool doFwd = false, doBack = false, doLeft = false, doRight = false, doNextWeapon = false,
       doCombat = false, doFly = false, doClimb = false, doWalk = false, doSprint = false,
       doSneak = false, doLShift = false, doDance1 = false, doDance2 = false, doDance3 = false,
       doPullLever = false, doPushButton = false, doThrow = false;
  bool isPersonInHand = false;
  RaycastHit groundHit;

  bool Grounded() const { return grounded; }
  // While swimming: the height of the water's surface.
  bool InWater(float& surface) const;

  // --- operations called by others ---
  void StartFlying();
  void StopFlying();
  bool PlayerState() const { return baseState == BaseState::Fly; }
  void PickUpPerson();
  void SetPickUpAnimValue(bool value);
  void ChangeAnimator();
  void GotoNormalMode();

  // Traversal, weapons and ragdoll (entry points).
  void CheckClimb();
  void WallRun();
  Routine WallRunCoolDown(float sec);
  Routine DoubleTap(float tapSpeed, float coolDown);
  Routine NextWeapon();
  Routine DrawHolster(float sec, Ref<GameObject> on, Ref<GameObject> off);
  Routine JustHolster();
  void StartRagdoll();

  // For tests and tools.
  bool isFlyingLatch() const { return isFlying; }
  bool isNotFlyingLatch() const { return isNotFlying; }
  float groundTimer() const { return groundTime; }
  float tiltAngle() const { return curAngle; }
  bool grabbedTop() const;
  Animator* animator() const { return anim_.get(); }
  Rigidbody* body() const { return rb_.get(); }
  // Tilt target for a camera whose forward makes `angle` degrees with the hero's up.
  static float TiltTarget(float angle, bool onGround);

  HeroCtrl();
  ~HeroCtrl() override;

  void Awake() override;
  // Switched off (a rescue's destination takes the controls away): the robot comes to rest
  // instead of walking on under the animator's root motion.
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnAnimatorMove() override;
  void OnAnimatorIK(int layer) override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  friend class HeroWalkState;
  friend class HeroFlyState;
  friend class HeroClimbState;
  friend class HeroSwimState;
  friend class HeroRagdollState;

  // The timed sequences the hero and its states start by name.
  static constexpr RoutineId kNextWeapon{"NextWeapon"};
  static constexpr RoutineId kDrawHolster{"DrawHolster"};
  static constexpr RoutineId kJustHolster{"JustHolster"};
  static constexpr RoutineId kDoubleTap{"DoubleTap"};
  static constexpr RoutineId kWallRunCoolDown{"WallRunCoolDown"};
  static constexpr RoutineId kIsFlyStarted{"IsFlyStarted"};
  static constexpr RoutineId kIsFlyStopped{"IsFlyStopped"};

  void SampleInput();
  void GroundedTest();
  HeroState& StateOf(BaseState state);
  // Into `next`: the current state's exit first (unless `next` is the same state again), then
  // the next one's entry.
  void Become(BaseState next);
  void Turn(float dt);
  void LoadGraph(const Graph& g);
  void LoadBaseGraph();
  void FeetPlacementIK();
  void AimLookIK();
  // A hand weapon: its bool, its two models, and the delays of drawing and stowing it.
  struct WeaponSlot {
    AnimParam param;
    Ref<GameObject> hand, holster;
    float draw, stow;
  };
  WeaponSlot Slot(WeaponState w) const;
  void ShowOnlyHolster(const Ref<GameObject>& holster);
  void AllWeaponRenderers(bool on);
  // Ray against `mask` that passes through the robot's own colliders.
  bool CastIgnoringSelf(const Vector3& origin, const Vector3& dir, float length, int mask,
                        RaycastHit& hit) const;
  bool IsOwnCollider(const Collider* c) const;
  float CapsuleCentreHeight() const;
  float CapsuleRadius() const;
  float CapsuleHeight() const;
  HeroCamera* OrbitCamera() const;
  HeroControllerExtension* Extension() const;

  Ref<Animator> anim_;
  Ref<CapsuleCollider> capsule_;
  Ref<Rigidbody> rb_;
  Ref<GameObject> cam;
  AnimatorStateInfo st;

  bool grounded = false;
  bool doJumpDown = false;
  bool isFlying = false, isNotFlying = false;
  float groundTime = 0.f;
  float curAngle = 0.f;
  bool canNextWeapon = true, canDrawHolster = true;

  std::unique_ptr<HeroWalkState> walk_;
  std::unique_ptr<HeroFlyState> fly_;
  std::unique_ptr<HeroClimbState> climb_;
  std::unique_ptr<HeroSwimState> swim_;
  std::unique_ptr<HeroRagdollState> ragdoll_;
};

}  // namespace mc
