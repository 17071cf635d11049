#pragma once
// Drives the flying car on the ground: the same four direction buttons that steer it in the air
// (and the stick) work the raycast vehicle's throttle, brakes and steering while the flight
// controller rests. The body's drag follows the mode: little on the road, much in the air.
#include "engine/core/Behaviour.h"

namespace mc {

class FlyingBusScript;
class RaycastVehicle;
class Rigidbody;

class CarDriveInput : public Behaviour {
 public:
  Ref<FlyingBusScript> flight;
  Ref<RaycastVehicle> vehicle;
  Ref<Rigidbody> body;
  // Metres a second the engine pushes up to, forward and in reverse.
  float topSpeed = 22.f;
  float reverseSpeed = 6.f;
  float reverseThrottle = 0.6f;
  // Rolling forward faster than this, "back" brakes instead of reversing.
  float brakeAbove = 0.5f;
  float groundDrag = 0.12f;
  float airDrag = 3.f;
  // Stick deflection that counts as a pressed direction.
  float stickDeadZone = 0.3f;

  // True while the car drives on its wheels rather than flies.
  bool driving() const { return driving_; }

  void FixedUpdate() override;

 private:
  bool driving_ = false;
};

}  // namespace mc
