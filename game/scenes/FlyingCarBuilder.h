#pragma once
// The flying car of every level: its model (the body's pieces, wheels that roll and steer,
// thrusters that glow with the lift), its body, raycast vehicle and flight controller, its
// chase camera, the two transformations and the markers where each form appears.
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace mc {

class GameObject;
class Slider;

// The car's measures, shared by its model, its colliders and its wheels (metres, car space:
// origin at the body's centre, +Z forward).
struct FlyingCarShape {
  static constexpr float kMass = 150.f;
  static constexpr float kWheelRadius = 0.38f;
  static constexpr float kWheelX = 1.f, kWheelZ = 1.45f;
  static constexpr float kMountY = -0.2f;
  static constexpr float kSuspension = 0.3f;
  // The skid under the body carries the car while the wheels are not simulated.
  static constexpr float kSkidY = -0.68f, kSkidHeight = 0.12f;
  // The robot stands this far below the car's centre: on the ground under its wheels.
  static constexpr float kGroundBelow = 0.82f;
  // The car appears this far above the robot's feet.
  static constexpr float kAboveRobot = 0.9f;
};

struct FlyingCarRig {
  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  GameObject* robotToPlane = nullptr;
  GameObject* planeToRobot = nullptr;
  GameObject* posOfAirPlane = nullptr;
  GameObject* posOfRobot = nullptr;
};

// The simpler touch flight's own controls under the HUD (hidden; --dev F8 swaps them in for
// the car's): up, down and four directions, and the thrust slider, bound to the car's
// FlyingBusScript_New.
GameObject* BuildTouchFlightControls(GameObject* hud, GameObject* car);

// Builds the rig under `parent`: the car, its camera and the effects inactive, the markers
// following the played robot and the car. `liftControls` is the HUD's lift slider;
// `transformSeconds` the length of each transformation.
FlyingCarRig BuildFlyingCar(GameObject* parent, Slider* liftControls, float transformSeconds);

}  // namespace mc
