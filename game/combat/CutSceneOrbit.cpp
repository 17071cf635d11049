/*
 * Moves its object round a circle, looking inwards, with a CutScenes camera call on enabling
 * matched by one on disabling.
 */
#include "game/combat/CutSceneOrbit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/state/CutScenes.h"

namespace mc {

void CutSceneOrbit::OnEnable() {
  CutScenes::CameraOn();
  angle_ = startAngle;
  Place();
}

void CutSceneOrbit::OnDisable() {
  CutScenes::CameraOff();
}

void CutSceneOrbit::LateUpdate() {
  angle_ += degreesPerSecond * Time::deltaTime;
  Place();
}

void CutSceneOrbit::Place() {
  const float a = angle_ * math::Deg2Rad;
  // Angle 0 lies on the positive z side of the centre, 90 on the positive x side.
  const Vector3 at = centre + Vector3{std::sin(a) * radius, height, std::cos(a) * radius};
  const Vector3 look = centre + Vector3{0.f, lookHeight, 0.f};
  transform().SetPositionAndRotation(at, math::LookRotation(look - at));
}

}  // namespace mc
