#pragma once
// STAND-IN for the traffic work's car builder (game/scenes/CarBuilder.h), with the same names
// and meaning for what the missions use, so that the missions switch to the real one by their
// include alone: delete this pair of files once CarBuilder lands.
//
// Cars of primitives, origin on the ground under their middle, +Z forward: "Body", and "Wheels"
// with a wheel per corner ("WheelFL", "WheelFR", "WheelRL", "WheelRR"), each with a clip player
// rolling it (the traffic clip set's "spin"). Emergency vehicles carry a "LightBar", a crashed
// car "Smoke".
#include <string>

#include "engine/core/Color.h"

namespace mc {

class GameObject;
class Transform;

enum class CarKind { Sedan, Hatchback, Van, Taxi, Police, Ambulance, FireEngine };

struct CarLook {
  CarKind kind = CarKind::Sedan;
  // The sedan's, hatchback's and van's paint; the others wear their own livery.
  Color paint{0.78f, 0.18f, 0.16f, 1.f};
  // Crashed: scorched paint, crumpled bonnet, engine smoke; its wheels do not roll.
  bool damaged = false;
  // Police car, ambulance and fire engine: the light bar lit.
  bool sirensOn = false;
};

struct CarSize {
  float length, width, height, wheelRadius, wheelBase;
};
CarSize CarSizeOf(CarKind kind);

// Builds the car `name` under `parent` (at the root when null). No physics.
GameObject* BuildCar(const CarLook& look, const std::string& name, Transform* parent = nullptr);

}  // namespace mc
