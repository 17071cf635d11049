/*
 * Drives the car's wheel poses and its thruster glow once a frame, late. Wheels copy the simulated
 * vehicle's world-space state into this object's space, or go to their parked places when it is
 * off. LiftGlow turns the flight state into a target, Glow eases glow_ towards it, and that one
 * value sets both thruster colour and jet strength.
 */
#include "game/vehicles/FlyingCarVisuals.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/FlyingBusScript.h"

namespace mc {

float FlyingCarVisuals::LiftGlow(const FlyingBusScript& f) {
  if (!f.isActiveAndEnabled() || f.isNeutral) return 0.08f;
  // Runs from 0.45 at a liftValue of 0.45 or less up to 1 at full lift; 0.725 gives 0.725.
  if (f.isUp) return 0.45f + 0.55f * math::Clamp01((f.liftValue - 0.45f) / 0.55f);
  if (f.isDown) return 0.2f;
  return 0.3f;
}

void FlyingCarVisuals::LateUpdate() {
  PlaceWheels();
  Glow(Time::deltaTime);
}

void FlyingCarVisuals::PlaceWheels() {
  const bool simulated = vehicle && vehicle->isActiveAndEnabled();
  const Quaternion toLocal = glm::inverse(transform().rotation());
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    GameObject* w = wheels[i].get();
    if (!w) continue;
    if (simulated && static_cast<int>(i) < vehicle->wheelCount()) {
      const RaycastVehicle::WheelState& s = vehicle->wheel(static_cast<int>(i));
      w->transform().SetLocalPosition(transform().InverseTransformPoint(s.position));
      w->transform().SetLocalRotation(toLocal * s.rotation);
    } else if (i < parkedWheels.size()) {
      w->transform().SetLocalPosition(parkedWheels[i]);
      w->transform().SetLocalRotation(Quaternion{1.f, 0.f, 0.f, 0.f});
    }
  }
}

void FlyingCarVisuals::Light(MeshRenderer& thruster, float glow) const {
  thruster.material.color = {idleGlow.r + (fullGlow.r - idleGlow.r) * glow,
                             idleGlow.g + (fullGlow.g - idleGlow.g) * glow,
                             idleGlow.b + (fullGlow.b - idleGlow.b) * glow, 1.f};
  thruster.material.emission = 0.2f + 0.8f * glow;
}

void FlyingCarVisuals::Glow(float dt) {
  float target = flight ? LiftGlow(*flight) : 0.f;
  // Closes a share of the gap, 0.12 at dt 0.02 and response 6; the cap keeps a long frame from
  // overshooting.
  glow_ += (target - glow_) * std::min(1.f, dt * glowResponse);
  for (auto& r : thrusterGlow)
    if (r) Light(*r, glow_);
  for (auto& jet : thrusterJets) {
    if (!jet) continue;
    // Squared, so the jets thin out faster than the glow dims: half glow gives a quarter of
    // jetRate.
    jet->emission.rateOverTime = jetRate * glow_ * glow_;
    float length = 0.4f + 0.8f * glow_;
    jet->startSpeed = {4.f * length, 6.f * length};
  }
}

}  // namespace mc
