/*
 * Each physics step turns the direction flags and the stick into throttle, brake and steering for
 * the vehicle, and sets the body's drag. Driving needs both a grounded wheel and the lift at hold.
 */
#include "game/vehicles/CarDriveInput.h"

#include <cmath>

#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/PlayerIntent.h"
#include "game/vehicles/FlyingBusScript.h"

namespace mc {

void CarDriveInput::FixedUpdate() {
  if (!flight || !vehicle || !body) return;
  const bool wheelsOn = vehicle->isActiveAndEnabled() && vehicle->anyWheelGrounded();
  driving_ = wheelsOn && flight->isNeutral;
  body->SetDrag(driving_ ? groundDrag : airDrag);

  const Vector2 stick = PlayerIntent::Current().move;
  const float stickV = stick.y, stickH = stick.x;
  const bool forward = flight->isForward || stickV > stickDeadZone;
  const bool back = flight->isBackward || stickV < -stickDeadZone;
  float steer = (flight->isRight ? 1.f : 0.f) - (flight->isLeft ? 1.f : 0.f);
  if (std::fabs(stickH) > stickDeadZone) steer += stickH;

  const float speed = vehicle->forwardSpeed();
  float throttle = 0.f, brake = 0.f;
  // Forward and back together cancel out, and the car coasts. With the default settings, back at
  // speed 10 brakes fully; from 0.5 down it reverses at throttle -0.6 until the car reaches -6.
  if (forward && !back) {
    if (speed < -brakeAbove)
      brake = 1.f;  // rolling back: stop first
    else if (speed < topSpeed)
      throttle = 1.f;
  } else if (back && !forward) {
    if (speed > brakeAbove)
      brake = 1.f;
    else if (speed > -reverseSpeed)
      throttle = -reverseThrottle;
  }
  vehicle->throttle = throttle;
  vehicle->brake = brake;
  vehicle->steering = math::Clamp(steer, -1.f, 1.f);
}

}  // namespace mc
