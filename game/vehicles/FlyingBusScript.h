#pragma once
// The flying car's flight controller. It moves the car's body with forces, a turning torque and
// a directly set orientation, from four direction flags and the lift slider; a short detector
// ray under the car stops it on a marked landing surface and reports the landing, so that the
// coordinator can offer the way back to the robot. With the lift at hold the car keeps its
// height: off the ground it hovers and the directions steer it level.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/WorldEvent.h"
#include "engine/physics/RaycastHit.h"

namespace mc {

class BoxCollider;
class Rigidbody;
class Slider;

class FlyingBusScript : public Behaviour {
 public:
  using FlyButtonHandle = Delegate<void(bool check)>;
  // True on every physics step in which the car rests on a landing surface; false once, on the
  // first step after that in which it no longer does.
  static inline WorldEvent<FlyButtonHandle> OnFlyButtonHandle;

  // Direction and lift flags.
  bool isRight = false, isLeft = false, isUp = false, isDown = false;
  bool isForward = false, isBackward = false, isNeutral = false;

  // Found on the car's object when it is created.
  Ref<Rigidbody> busBody;
  Ref<BoxCollider> boxCollider;
  // Scene.
  Ref<Slider> liftControls;
  float _engineUpForce = 0.f;
  float _engineDownForce = 0.f;
  Ref<GameObject> pivot;
  std::string colliderTobeStop;
  bool IsOnGround = false;

  float TurnForce = 3.f;
  float ForwardForce = 90.f;
  float ForwardTiltForce = 8.f;  // degrees
  float TurnTiltForce = 30.f;    // degrees
  float turnTiltForcePercent = 2.f;
  // Height at which the climb and descent forces have faded to nothing.
  float EffectiveHeight = 130.f;
  // The extra lift of flying forward.
  float floatStrength = 49100.f;
  // How fast a held direction drives the move input, per second.
  float speed = 30.f;
  // Last lift-slider value; 0.5 holds.
  float liftValue = 0.f;
  float DetectorLength = 25.f;

  float EngineForce() const { return engineForce_; }
  void SetEngineForce(float force) { engineForce_ = force; }

  // Into hold: direction flags off, the slider centred, heading taken from the body.
  void ResetAllValues();
  void OnLiftValueChange(Slider* pSlider);
  void OnFlyCarForward(bool check) { isForward = check; }
  void OnFlyCarBackward(bool check) { isBackward = check; }
  void OnFlyCarLeft(bool check) { isLeft = check; }
  void OnFlyCarRight(bool check) { isRight = check; }
  void upPressed() { isUp = true; }
  void upReleased() { isUp = false; }
  void dwnPressed() { isDown = true; }
  void dwnReleased() { isDown = false; }

  // The smoothed inputs, for the car's looks and for tests.
  const Vector2& moveInput() const { return hMove; }
  const Vector2& tilt() const { return hTilt; }
  float heading() const { return leftRightAngle; }
  // The turn input after the shaping that softens half-way right turns.
  static float ShapedTurn(float x, float turnTiltForcePercent);

  void Awake() override;
  void FixedUpdate() override;

 private:
  void HoldStep(float dt);
  void SteerInput(float dt);
  // Holding, the car keeps its height: no climb with forward, and a level push.
  void MoveProcess(float dt, bool holding);
  void TiltProcess(float dt);
  void LiftProcess(float dt);
  bool AnyDirectionHeld() const;
  std::vector<RaycastHit> DetectorHits() const;
  // The detector ray meets something: the car stands on the ground or a pad.
  bool OnGround() const;
  bool OverLandingSurface() const;

  float engineForce_ = 0.f;
  Vector2 hMove{0.f};
  Vector2 hTilt{0.f};
  float hTurn = 0.f;
  float leftRightAngle = 0.f;
  bool landed_ = false;
};

}  // namespace mc
