#pragma once
// One of the robot's two miniguns. While the fire button is held it shows its tracers (which go
// no farther than what the line meets), sounds, shakes the camera lightly, throws out spent cases
// and tests its firing line (from startPosition to its first child) once a frame: where the line
// meets an enemy or scenery sparks fly, scenery keeps a scorch mark, and an enemy on the line is
// reported through
// GunBulletsFired once per fixed step of fire (the first at the press), and the coordinator turns
// each report into damage, so a second of fire hurts as much at 3 frames a second as at 60. It
// colours the HUD's cross-hair (red over an enemy, green over anything else) and does the auto-aim:
// the robot turns to the nearest enemy in range when nothing blocks the view, else a warning is
// raised.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldEvent.h"
#include "engine/physics/RaycastHit.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

class DecalSet;
class NPCRegistry;
class ParticleSystem;
class ShakeCamera;

class MiniGun_FireScript_Handler : public Behaviour {
 public:
  using BulletsFired = Delegate<void(GameObject* enemy)>;
  using ShowWarning = Delegate<void(const std::string& message)>;
  using ChangeYAxis = Delegate<void(int minY, int maxY)>;
  // Per fixed step of fire while the button is held and the line touches an enemy.
  static inline WorldEvent<BulletsFired> GunBulletsFired;
  // Auto-aim found nothing to turn to.
  static inline WorldEvent<ShowWarning> ShowWarningMessage;
  // Auto-aim on foot: the camera's pitch limits that frame the chosen enemy.
  static inline WorldEvent<ChangeYAxis> SetYAxis;

  static constexpr const char* kNotInRange = "Enemy not in range";
  static constexpr const char* kSightBlocked = "Sight is blocked";

  // Scene.
  Ref<GameObject> miniGun_FrontSideRotator;
  Ref<GameObject> emptyShellSpawn_location;
  Ref<GameObject> emptyShellSpawn_locationForGun2;
  Template emptyshells;
  Ref<GameObject> bulletTracer;
  Template fireParticle;
  // Where shots scorch the scenery they strike (shared by the robot's guns), and how big.
  Ref<DecalSet> scorchMarks;
  float scorchSize = 0.6f;
  Ref<GameObject> startPosition;
  Ref<GameObject> greenCrossHair, redCrossHair;
  Ref<ShakeCamera> cam;
  bool gunOne = true;
  Ref<GameObject> robotObject;
  float radius = 45.f;
  int layerMask = Layers::AutoAimMask;
  int searchLayer = LayerMask(Layers::Default, Layers::EnemyA, Layers::EnemyB, Layers::Enemy);
  int yOffsetForRaycast = 1;

  // Found when created: the tracer's particles.
  Ref<ParticleSystem> pst;

  bool gunStartFiring = false;
  bool firing = false;
  bool once = false;
  RaycastHit hit;
  std::vector<RaycastHit> hits;

  // The trigger, pulled or let go; acted on at the next late frame. The gun follows the player's
  // intent (each change of its trigger comes here), and a test may pull it by hand.
  void fireButton_State(bool temp);
  // One auto-aim attempt.
  void AutoAimPressed();

  // Reports raised by this gun so far (every gun shares the event).
  int reports() const { return reports_; }
  // The last auto-aim attempt turned the robot.
  bool aimed() const { return aimed_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void TestFiringLine(bool pressed, int steps);
  // The fixed steps of fire this frame stands for (the first at the press).
  int StepsOfFire(bool pressed);
  // Sparks where the line meets something; a scorch too when that stays put (not an enemy).
  void ShowImpact(bool scorch);
  // The tracers reach as far as the line does: to what it meets, else its end.
  void SetTracerReach(const Vector3& end);
  void FollowTrigger();
  void StartFiring();
  void StopFiring();
  void RaiseGunfire();
  Routine ShellSequence();
  // The pitch the orbit camera takes to look at `chosen` from the robot on foot.
  void FrameOnCamera(const Vector3& chosen);

  // The frame in which a gun last turned the cross-hair red: the other gun's line on anything
  // else does not turn it green again in that frame.
  static inline std::uint64_t redFrame_ = 0;

  Ref<NPCRegistry> registry_;
  double lastNoise_ = -1e9;
  int reports_ = 0;
  // The intent's trigger as last seen.
  bool trigger_ = false;
  float fireTime_ = 0.f;  // fire not yet reported, in seconds of game time
  bool aimed_ = false;
};

}  // namespace mc
