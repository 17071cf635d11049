#pragma once
// The robot in a "WaterTrigger" volume. However it comes in (walking off a bank, flying or
// falling from above), it floats with its shoulders at the waterline and leaves the same ways:
// over a bank, or by taking off.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/hero/HeroState.h"

namespace mc {

class Collider;

class HeroSwimState : public HeroState {
 public:
  using HeroState::HeroState;

  void Enter() override;
  void Step(float dt) override;

  // The robot's body went into or out of a trigger volume.
  void OnTriggerEnter(Collider* other);
  void OnTriggerExit(Collider* other);
  void EnterWater(Collider* water);

  // The water the robot is in (it stays known while a take-off from it clears the surface).
  Collider* water() const { return water_.get(); }
  float surface() const { return waterSurface_; }

 private:
  bool BankAhead(const Vector3& direction, float& top) const;
  void Splash(const Vector3& at);
  void Ripple(const Vector3& at, bool under);

  Ref<Collider> water_;
  float waterSurface_ = 0.f, waterFloor_ = -3.f;
  bool underSurface_ = false;  // the feet were below the surface on the last swim step
  bool climbingOut_ = false;   // rising onto a bank out of the water
  bool fromFlight_ = false;    // the swim began as a flight came down into the water
  float bankTop_ = 0.f;
  Vector3 climbDirection_{0.f};  // the way it climbs out
};

}  // namespace mc
