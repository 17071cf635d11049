/*
 * Each late update eases the camera's heading towards the car's, adds the player's look offset,
 * and has Place turn the sum into a point clear of walls. Position and rotation then ease towards
 * that point and the view of the car. OnEnable resets this state, and placed_ decides whether the
 * first step eases or jumps.
 */
#include "game/vehicles/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/state/PlayerIntent.h"

namespace mc {

namespace {
// The camera that shows the scene now, other than `self`.
Camera* Showing(const Camera* self) {
  Camera* best = nullptr;
  for (Camera* c : Camera::allCameras())
    if (c != self && (!best || c->depth >= best->depth)) best = c;
  return best;
}

float Approach(float dt, float sharpness) {
  // The share of the remaining gap to close in this frame, independent of frame rate: at sharpness
  // 8, two frames of 1/60 s close about 23%, as does one of 1/30 s.
  return 1.f - std::exp(-sharpness * dt);
}
}  // namespace

void CarCamera::OnEnable() {
  placed_ = false;
  lookYaw_ = 0.f;
  if (target) yaw_ = target->transform().eulerAngles().y;
  // Carry on from the view that was showing, so that the switch keeps its framing.
  if (Camera* from = Showing(GetComponent<Camera>())) {
    transform().SetPositionAndRotation(from->transform().position(), from->transform().rotation());
    placed_ = true;
  }
}

Vector3 CarCamera::Place(float yaw) const {
  const Vector3 car = target->transform().position();
  Vector3 wanted =
      car - math::Euler(0.f, yaw, 0.f) * math::Forward * distance + Vector3{0.f, height, 0.f};
  // Pulled in front of walls between the car and its place.
  Vector3 from = car + Vector3{0.f, lookHeight, 0.f};
  Vector3 d = wanted - from;
  float length = glm::length(d);
  if (length > 1e-4f) {
    for (const RaycastHit& h : Physics::RaycastAll(from, d, length, collisionLayers,
                                                   QueryTriggerInteraction::Ignore, true)) {
      GameObject* go = h.gameObject();
      // The car's own colliders lie on the ray and must not count as walls. The first other hit
      // ends the search, so the hits have to come nearest first.
      if (!go || go == target.get() || go->transform().IsChildOf(&target->transform())) continue;
      // With an offset of 0.3, a wall 4 away puts the camera at 3.7; one 0.6 away gives 0.5, the
      // least distance kept.
      wanted = from + d / length * std::max(0.5f, h.distance - offsetFromWall);
      break;
    }
  }
  return wanted;
}

Vector3 CarCamera::RestingPlace() const {
  return target ? Place(target->transform().eulerAngles().y) : transform().position();
}

void CarCamera::LateUpdate() {
  if (!target) return;
  const float dt = Time::deltaTime;
  const float heading = target->transform().eulerAngles().y;
  yaw_ = math::LerpAngle(yaw_, heading, Approach(dt, turnSharpness));
  const float look = PlayerIntent::Current().look.x;
  if (look != 0.f)
    lookYaw_ += look * lookSpeed * dt;
  else
    lookYaw_ *= 1.f - Approach(dt, lookReturn);

  Vector3 wanted = Place(yaw_ + lookYaw_);
  Vector3 position =
      placed_ ? math::Lerp(transform().position(), wanted, Approach(dt, followSharpness)) : wanted;
  placed_ = true;
  Vector3 focus = target->transform().position() + Vector3{0.f, lookHeight, 0.f};
  Quaternion view = math::LookRotation(focus - position);
  Quaternion rotation =
      math::Slerp(transform().rotation(), view, Approach(dt, followSharpness * 2.f));
  transform().SetPositionAndRotation(position, rotation);
}

}  // namespace mc
