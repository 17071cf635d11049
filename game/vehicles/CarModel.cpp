/*
 * Converts road speed into clip playback speed for the wheels and a steering angle into pivot
 * rotation, keeping the last value of each.
 */
#include "game/vehicles/CarModel.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"

namespace mc {

void CarModel::SetRollingSpeed(float metresPerSecond) {
  rollingSpeed_ = metresPerSecond;
  const float circumference = 2.f * 3.14159265f * std::max(0.05f, wheelRadius);
  for (auto& w : wheelSpins) {
    if (!w) continue;
    // One pass of the clip counts as one wheel turn. At 10 m/s a 0.33 m wheel turns about 4.8
    // times a second, so a one-second clip plays at 4.8.
    if (AnimationState* s = w->State(rollClip))
      s->speed = metresPerSecond * s->length() / circumference;
  }
}

void CarModel::SetSteerAngle(float degrees) {
  steerAngle_ = degrees;
  for (auto& pivot : steering)
    if (pivot) pivot->transform().SetLocalRotation(math::Euler(0.f, degrees, 0.f));
}

}  // namespace mc
