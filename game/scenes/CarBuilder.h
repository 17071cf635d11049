#pragma once
// Cars for the city's traffic and the missions' staged scenes, built from primitives: several
// shapes and liveries, wheels as parts of their own that roll and front wheels that steer
// (CarModel), emergency light bars, and a crashed look. A car's origin is on the ground under
// its middle, +Z forward.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace mc {

class GameObject;
class Transform;

enum class CarKind { Sedan, Hatchback, Van, Taxi, Police, Ambulance, FireEngine };

struct CarLook {
  CarKind kind = CarKind::Sedan;
  // Body colour of the sedan, hatchback and van; the taxi, police car, ambulance and fire
  // engine wear their own livery.
  Color paint{0.78f, 0.18f, 0.16f, 1.f};
  // Crashed: scorched paint, crumpled bonnet, smashed windows, a burst front tyre, engine smoke;
  // its wheels do not roll.
  bool damaged = false;
  // Police car, ambulance and fire engine: the light bar flashes from the start.
  bool sirensOn = false;
};

// The kinds as content names them: "sedan", "hatchback", "van", "taxi", "police",
// "ambulance", "fireEngine".
std::optional<CarKind> CarKindFromName(std::string_view name);
const char* CarKindName(CarKind kind);

struct CarSize {
  float length, width, height, wheelRadius, wheelBase;
};
CarSize CarSizeOf(CarKind kind);

// Builds the car `name` under `parent` (at the root when null): "Body" with its paint, glass,
// trim and lights, "Wheels" with a wheel per corner ("WheelFL", "WheelFR", "WheelRL",
// "WheelRR"; the fire engine has a second rear axle, "WheelRL2", "WheelRR2"), each front wheel
// under its steering pivot ("SteerFL", "SteerFR"), and a CarModel on the root. Emergency
// vehicles carry a "LightBar" with EmergencyLights, a crashed car "Smoke". No physics: traffic
// and missions add the bodies they need.
GameObject* BuildCar(const CarLook& look, const std::string& name, Transform* parent = nullptr);

}  // namespace mc
