#pragma once
// The behaviour of one enemy: it moves over the navigation mesh, watches its post or patrols
// a waypoint group, listens for the robot's gunfire and looks for the robot, chases it, turns to
// face it and has its attack component fire. All of it runs as timed sequences that poll every
// 0.3 s (watch, patrol, attack) or every frame (turns, model yaw), beside a footstep loop.
//
// It works with the enemy's attack and damage components on the same object, its navigation
// agent, and the registry on the object named "NPC Manager" (the list of enemies and the
// closest-target search).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

namespace mc {

class Animation;
class Animator;
class AudioSource;
class EnemyAttack;
class EnemyDamage;
class NavMeshAgent;
class NPCSpawner;
class WaypointGroup;

class AI : public Behaviour {
 public:
  // The line written when the enemy stands off the navigation mesh; it then stays idle.
  static constexpr const char* kOffMeshLine =
      "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
      "reposition NPC closer to navmesh.";
  // How long a lost target is still searched for, and how long a hit widens sight.
  static constexpr float kSearchTime = 6.f;
  static constexpr float kCycle = 0.3f;

  // ---------------------------------------------------------------- set-up and tuning
  bool spawned = false;
  std::vector<Ref<GameObject>> playerObj;  // by robot index; an empty entry: the "Player"
  bool useMecanim = false;
  Ref<GameObject> objectWithAnims;  // empty: the enemy itself
  float randomSpawnChance = 1.f;
  float runSpeed = 6.f, walkSpeed = 1.f;
  float walkAnimSpeed = 1.f, runAnimSpeed = 1.f, shootAnimSpeed = 1.f;
  float idleYaw = 0.f, movingYaw = 0.f;
  int factionNum = 1;  // 1 is friendly until the robot attacks
  bool huntPlayer = false;
  Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;  // one-based
  bool patrolOnce = false;
  bool walkOnPatrol = true;
  bool standWatch = false;
  bool followOnUse = false, followPlayer = false, orderedMove = false;
  float pickNextDestDist = 2.5f;
  float shootRange = 15.f;
  float attackRange = 30.f;
  float listenRange = 30.f;
  float attackRangeAmt = 30.f;
  static constexpr float shootAngle = 3.f;
  float delayShootTime = 0.35f;
  float shotDuration = 0.f;
  float randShotDelay = 0.75f;
  float eyeHeight = 0.4f;
  int searchMask = 0;
  std::vector<AudioClipPtr> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1.f, runStepTime = 1.f;
  float vocalVol = 0.7f;
  std::vector<AudioClipPtr> tauntSnds, alertSnds;
  float tauntDelay = 2.f, tauntChance = 0.5f, tauntVol = 0.7f;
  float alertVol = 0.7f;
  bool cancelAttackTaunt = false;
  AudioClipPtr stayFx1, stayFx2, followFx1, followFx2, jokeFx, jokeFx2;
  int jokeActivate = 33;
  // The spawner that made this enemy at run time (set by it), which its death tells.
  Ref<NPCSpawner> spawner;

  // ---------------------------------------------------------------- run-time state
  int Value = 0;
  Ref<GameObject> playerTransform;
  std::vector<Ref<GameObject>> target;  // by robot index
  Ref<AI> TargetAIComponent;
  Ref<GameObject> myTransform;
  Vector3 upVec{0.f, 1.f, 0.f};
  Ref<NavMeshAgent> agent;
  Ref<GameObject> NPCMgrObj;
  Vector3 startPosition{0.f};
  Ref<GameObject> curWayPoint;
  bool countBackwards = false;
  float speedAmt = 1.f;
  double lastRunTime = 0.0;
  float stepInterval = -1.f;
  float yawAmt = 0.f;
  bool attackFinished = true;
  double attackTime = -16.0;
  double attackedTime = -16.0;
  bool playerAttacked = false;
  bool damaged = false;
  bool heardPlayer = false, heardTarget = false;
  bool pursueTarget = false;
  bool targetVisible = false, sightBlocked = false, playerIsBehind = false;
  Vector3 targetPos{0.f}, targetDirection{0.f};
  float targetDistance = 0.f;
  Vector3 lastVisibleTargetPosition{0.f};
  float targetEyeHeight = 0.f;
  double timeout = 0.0;
  std::vector<RaycastHit> hits;
  RaycastHit attackHit;
  bool turning = false, cancelRotate = false;
  double lastTauntTime = 0.0;
  bool alertTaunt = false;
  double commandedTime = -16.0, talkedTime = -16.0;
  int jokeCount = 0;
  double jokePlaying = 0.0;
  Ref<AudioSource> vocalFx, footstepsFx;
  Ref<Animation> AnimationComponent;
  Ref<Animator> AnimatorComponent;
  Ref<EnemyAttack> attackComponent;
  Ref<EnemyDamage> damageComponent;
  double spawnTime = 0.0;

  // ---------------------------------------------------------------- operations
  void SpawnNPC();
  void TravelToPoint(const Vector3& position);
  void SearchTarget(const Vector3& position);
  Routine RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool attacking);
  void SetSpeed(float speed);
  GameObject* PickNextWaypoint(GameObject* currentWaypoint, int curWaypointNumber);
  void CommandNPC();
  void GoToPosition(const Vector3& position, bool runToPos);
  void ChangeFaction(int factionChange);
  // The sight test: hearing first, then the sweep towards the robot.
  void CanSeeTarget();

  // The target in the slot of the active robot (the robot, another enemy or none).
  GameObject* CurrentTarget() const;
  void SetCurrentTarget(GameObject* t);
  // The enemy's eye: its position plus world up times eyeHeight.
  Vector3 EyePosition() const;
  // A shot is running or ended less than 2 s ago.
  bool Attacking() const;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  // The sequences AI starts by name (in AI.cpp and AILoops.cpp).
  static constexpr RoutineId kStandWatch{"StandWatch"};
  static constexpr RoutineId kPatrol{"Patrol"};
  static constexpr RoutineId kAttackTarget{"AttackTarget"};
  static constexpr RoutineId kShoot{"Shoot"};
  static constexpr RoutineId kPlayFootSteps{"PlayFootSteps"};
  static constexpr RoutineId kUpdateModelYaw{"UpdateModelYaw"};
  static constexpr RoutineId kRotateTowards{"RotateTowards"};

  Routine StandWatch();
  Routine Patrol();
  Routine AttackTarget();
  Routine Shoot();
  Routine PlayFootSteps();
  Routine UpdateModelYaw();

  GameObject* ActiveRobot() const;
  bool HeardGunfire() const;
  void UpdateSightRange();
  void AskRegistryForTarget();
  void StopAgent();
  void StandIdle(bool walkToo);
  void IdlePose();
  void CrossFade(const char* clip);
  void PlayVoice(const std::vector<AudioClipPtr>& clips, float volume);
  void PlayReply(const AudioClipPtr& first, const AudioClipPtr& second);
  bool JokePlaying() const;
  void CountJoke();
  void StartTurn(const Vector3& at, float speed, bool attacking);
  float EffectsVolume() const;
  AudioSource* MakeSource(const char* name, float volume);
};

}  // namespace mc
