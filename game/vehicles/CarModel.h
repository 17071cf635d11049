#pragma once
// The moving parts of a car built by the car builder: wheels that roll and front wheels that
// steer, and the car's size. Whatever drives the car (traffic, a mission's script) turns them
// through here; a parked or crashed car simply leaves them alone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace mc {

class Animation;

class CarModel : public Component {
 public:
  // Filled in by the car builder. The clip player that rolls the wheels ("Wheels"), playing
  // `rollClip` of the traffic clip set.
  std::vector<Ref<Animation>> wheelSpins;
  std::string rollClip = "roll4";
  std::vector<Ref<GameObject>> steering;  // the pivots of the front wheels
  float wheelRadius = 0.33f;
  float wheelBase = 2.6f;  // front axle to rear axle
  float length = 4.4f;     // bumper to bumper
  float width = 1.8f;
  float height = 1.45f;

  // Rolls the wheels as for a car going at this speed (they keep still at 0). Wheels whose
  // clip has been stopped stay stopped until it is played again.
  void SetRollingSpeed(float metresPerSecond);
  float rollingSpeed() const { return rollingSpeed_; }
  // Turns the front wheels this many degrees about the vertical (positive to the right).
  void SetSteerAngle(float degrees);
  float steerAngle() const { return steerAngle_; }

 private:
  float rollingSpeed_ = 0.f;
  float steerAngle_ = 0.f;
};

}  // namespace mc
