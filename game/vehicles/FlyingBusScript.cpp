#include "game/vehicles/FlyingBusScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"

namespace mc {

namespace {
float Clamp1(float v) {
  return math::Clamp(v, -1.f, 1.f);
}
// How fast a hovering car loses the climb or sink it had, per second.
constexpr float kHoldDamping = 4.f;
// Back towards the centre at one unit a second.
float ReturnTerm(float v, float dt) {
  return v > 0.f ? -dt : v < 0.f ? dt : 0.f;
}
}  // namespace

void FlyingBusScript::Awake() {
  if (!busBody) busBody = GetComponent<Rigidbody>();
  if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
}

void FlyingBusScript::ResetAllValues() {
  isNeutral = true;
  isForward = isBackward = isRight = isLeft = isUp = isDown = false;
  if (liftControls) liftControls->SetValue(0.5f);
  liftValue = liftControls ? liftControls->value() : 0.5f;
  isNeutral = true;
  leftRightAngle = transform().localEulerAngles().y;
  landed_ = false;
}

void FlyingBusScript::OnLiftValueChange(Slider* pSlider) {
  // The HUD's slider is the one that counts; the argument stands in for a car without one.
  Slider* slider = liftControls ? liftControls.get() : pSlider;
  if (slider) liftValue = slider->value();
  isNeutral = liftValue > 0.45f && liftValue < 0.55f;
}

float FlyingBusScript::ShapedTurn(float x, float percent) {
  float t = std::max(0.f, x);
  return x + (x * (percent - std::fabs(x)) - x) * t;
}

void FlyingBusScript::FixedUpdate() {
  if (!busBody) return;
  const float dt = Time::fixedDeltaTime;
  if (isNeutral) {
    HoldStep(dt);
    return;
  }
  SteerInput(dt);
  MoveProcess(dt, false);
  TiltProcess(dt);
  busBody->SetIsKinematic(false);

  if (liftValue > 0.49f) {
    isUp = true;
    isDown = false;
  } else if (liftValue <= 0.35f) {
    isUp = false;
    isDown = true;
  }
  LiftProcess(dt);
}

bool FlyingBusScript::AnyDirectionHeld() const {
  return isForward || isBackward || isLeft || isRight;
}

// Hold keeps the car's height. Hanging still (as it comes out of the robot) it waits for the
// lift or a direction; once moving and off the ground it hovers level: gravity is met, and the
// four directions steer it as in flight, without climbing. On the ground hold leaves the car to
// its wheels.
void FlyingBusScript::HoldStep(float dt) {
  if (busBody->isKinematic() && !AnyDirectionHeld()) return;
  if (OnGround()) return;
  busBody->SetIsKinematic(false);
  // Gravity met, and any climb or sink it still has damped away within a fraction of a second.
  Vector3 hover{0.f, -busBody->velocity().y * kHoldDamping, 0.f};
  if (busBody->useGravity()) hover -= Physics::gravity();
  busBody->AddForce(hover * busBody->mass());
  SteerInput(dt);
  MoveProcess(dt, true);
  TiltProcess(dt);
}

void FlyingBusScript::SteerInput(float dt) {
  float y = ReturnTerm(hMove.y, dt);
  float x = ReturnTerm(hMove.x, dt);
  if (!IsOnGround) {
    if (isForward) y = dt * speed;
    if (isBackward) y = -dt * speed;
    if (isLeft) x = -dt * speed;
    if (isRight) x = dt * speed;
  }
  hMove.x = Clamp1(hMove.x + x);
  hMove.y = Clamp1(hMove.y + y);
}

void FlyingBusScript::MoveProcess(float dt, bool holding) {
  const float mass = busBody->mass();
  // Flying forward also climbs, the more the higher the lift.
  if (!holding && isForward && !IsOnGround)
    busBody->AddForce(math::Up * liftValue * dt * floatStrength * 2.f);
  float shaped = ShapedTurn(hMove.x, turnTiltForcePercent);
  hTurn += (TurnForce * shaped - hTurn) * std::min(1.f, dt * TurnForce);
  busBody->AddTorque(transform().up() * hTurn * mass);
  // No reverse thrust: backward input only tilts the car.
  const float thrust = std::max(0.f, hMove.y * ForwardForce * mass);
  if (!holding) {
    busBody->AddRelativeForce({0.f, 0.f, thrust});
    return;
  }
  // Holding height: the push stays level however the nose tilts.
  Vector3 ahead = transform().forward();
  ahead.y = 0.f;
  if (glm::length(ahead) > 1e-4f) busBody->AddForce(glm::normalize(ahead) * thrust);
}

void FlyingBusScript::TiltProcess(float dt) {
  hTilt.x += (hMove.x * TurnTiltForce - hTilt.x) * std::min(1.f, dt);
  hTilt.y += (hMove.y * ForwardTiltForce - hTilt.y) * std::min(1.f, dt);
  Quaternion q = math::Euler(hTilt.y, leftRightAngle, -hTilt.x);
  if (transform().parent())
    transform().SetLocalRotation(q);
  else
    busBody->SetRotation(q);
  leftRightAngle += isRight ? 0.25f : isLeft ? -0.25f : 0.f;
}

std::vector<RaycastHit> FlyingBusScript::DetectorHits() const {
  const Transform& from = pivot ? pivot->transform() : transform();
  // Trigger volumes are not surfaces: they neither carry the car nor hide a pad.
  auto hits = Physics::RaycastAll(from.position(), -transform().up(), DetectorLength,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
  Physics::SortByDistance(hits);
  return hits;
}

bool FlyingBusScript::OnGround() const {
  auto hits = DetectorHits();
  return !hits.empty() && hits.front().collider;
}

bool FlyingBusScript::OverLandingSurface() const {
  auto hits = DetectorHits();
  if (hits.empty() || !hits.front().collider) return false;
  return hits.front().collider->CompareTag(colliderTobeStop);
}

void FlyingBusScript::LiftProcess(float /*dt*/) {
  const float mass = busBody->mass();
  const float k = 1.f - math::Clamp01(busBody->position().y / EffectiveHeight);
  if (isUp) {
    engineForce_ = _engineUpForce;
    busBody->AddRelativeForce({0.f, _engineUpForce * k * mass * 2.f, 0.f});
  }
  bool landedNow = false;
  if (isDown) {
    if (OverLandingSurface()) {
      busBody->SetIsKinematic(true);
      landedNow = true;
      OnFlyButtonHandle(true);
    }
    engineForce_ = _engineDownForce;
    busBody->AddRelativeForce({0.f, -_engineDownForce * k * mass * 8.f, 0.f});
  }
  // Off the pad again (taking off, or flying on): the way back to the robot goes away.
  if (landed_ && !landedNow) OnFlyButtonHandle(false);
  landed_ = landedNow;
}

}  // namespace mc
