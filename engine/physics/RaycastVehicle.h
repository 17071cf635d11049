#pragma once
// A car on a physics body (Bullet's raycast vehicle). It sits beside the body's Rigidbody: each
// wheel casts a ray down from its suspension mount, springs hold the body up, the tyres grip
// the ground, the engine drives the driven wheels, the brakes and the hand brake slow them.
// Switched off, the body is a plain body again. Wheels have no colliders of their own: give the
// body a collider that keeps it off the ground when the wheels are not simulated.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace mc {

namespace detail {
struct VehicleSim;
}

class RaycastVehicle : public Behaviour {
 public:
  struct Wheel {
    // Top of the suspension, in the body object's local space; the wheel hangs straight down.
    Vector3 mount{0.f};
    float radius = 0.4f;
    bool steered = false;
    bool driven = true;
    // Locked by the hand brake (the rear wheels).
    bool handBraked = false;
  };
  struct WheelState {
    bool grounded = false;
    // Mount to wheel centre, metres.
    float suspensionLength = 0.f;
    // Degrees, positive to the right.
    float steerAngle = 0.f;
    // Degrees rolled so far, positive rolling forward.
    float spin = 0.f;
    // Wheel centre and orientation in the world, steering and spin included.
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  };

  // Suspension and tyres; read when the wheels are set up (the first step after a change of the
  // wheels or of the body).
  float suspensionRestLength = 0.35f;
  float maxSuspensionTravel = 0.25f;  // metres either side of rest
  float suspensionStiffness = 40.f;   // spring per unit of the body's mass
  float suspensionCompression = 4.f;  // damping while compressing, per unit mass
  float suspensionDamping = 5.f;      // damping while extending, per unit mass
  float maxSuspensionForce = 1e6f;    // newtons per wheel
  float frictionSlip = 1.6f;          // tyre grip: the largest grip force per newton of load
  float rollInfluence = 0.2f;         // 0 keeps the body flat in turns, 1 rolls it fully

  // Drive.
  float maxEngineForce = 2000.f;   // newtons per driven wheel at full throttle
  float maxBrakeForce = 1500.f;    // newtons per wheel at full brake
  float handBrakeForce = 4000.f;   // newtons per hand-braked wheel
  float rollingResistance = 60.f;  // newtons per wheel while coasting
  float maxSteerAngle = 32.f;      // degrees at full steering
  // Steering turns towards its target at this many degrees a second.
  float steerSpeed = 120.f;

  // Inputs, held until changed: throttle -1 (reverse) .. 1, brake 0..1, steering -1 (left) .. 1.
  float throttle = 0.f;
  float brake = 0.f;
  float steering = 0.f;
  bool handBrake = false;

  RaycastVehicle();
  ~RaycastVehicle() override;

  int AddWheel(const Wheel& wheel);
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  const Wheel& wheelSetup(int i) const { return wheels_.at(i); }
  const WheelState& wheel(int i) const { return states_.at(i); }
  bool anyWheelGrounded() const;
  // Metres a second along the body's forward axis (negative when rolling back).
  float forwardSpeed() const;

 protected:
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void RestPose();

  std::vector<Wheel> wheels_;
  std::vector<WheelState> states_;
  std::unique_ptr<detail::VehicleSim> sim_;
  bool dirty_ = true;
};

}  // namespace mc
