#pragma once
// The flying car's moving looks: the wheels follow the raycast vehicle (rolling, steering,
// riding on their springs) and the thrusters glow and blow with the lift.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class FlyingBusScript;
class MeshRenderer;
class ParticleSystem;
class RaycastVehicle;

class FlyingCarVisuals : public Behaviour {
 public:
  Ref<FlyingBusScript> flight;
  Ref<RaycastVehicle> vehicle;
  // One per wheel of the vehicle, in its order; placed in the car's space each frame.
  std::vector<Ref<GameObject>> wheels;
  // Where each wheel rests while the vehicle is off (on the car's skid).
  std::vector<Vector3> parkedWheels;
  std::vector<Ref<MeshRenderer>> thrusterGlow;
  std::vector<Ref<ParticleSystem>> thrusterJets;
  Color idleGlow{0.15f, 0.35f, 0.45f, 1.f};
  Color fullGlow{0.45f, 0.95f, 1.f, 1.f};
  float jetRate = 90.f;  // particles a second at full lift
  // How quickly the glow follows the lift, per second.
  float glowResponse = 6.f;

  // 0 (idle) .. 1 (full climb), as shown now.
  float glow() const { return glow_; }
  // What the lift asks of the thrusters: climbing 1, sinking a little, resting nearly nothing.
  static float LiftGlow(const FlyingBusScript& flight);
  // Lights `thruster` as the thrusters show at `glow` (0 at rest: as the car comes out of the
  // transformation and goes into it).
  void Light(MeshRenderer& thruster, float glow) const;

  void LateUpdate() override;

 private:
  void PlaceWheels();
  void Glow(float dt);

  float glow_ = 0.f;
};

}  // namespace mc
