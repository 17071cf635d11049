#include "game/services/SoftBoundary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace mc {

namespace {

// How far `v` lies beyond [-edge, edge], with its sign: zero inside.
float Beyond(float v, float edge) {
  return v > edge ? v - edge : (v < -edge ? v + edge : 0.f);
}

}  // namespace

Vector3 SoftBoundary::PushAt(const Vector3& p) const {
  const Vector3 back{-Beyond(p.x, start), 0.f, -Beyond(p.z, start)};
  return back * strength + math::Normalized(back) * creep;
}

void SoftBoundary::FixedUpdate() {
  bool acting = false;
  const float dt = Time::fixedDeltaTime;
  for (const Ref<GameObject>& body : bodies) {
    if (!body || !body->activeInHierarchy()) continue;
    if (PushAt(body->transform().position()) == Vector3{0.f}) continue;
    Push(*body, dt);
    acting = true;
  }
  acting_ = acting;
  ShowLine(acting);
}

void SoftBoundary::Push(GameObject& body, float dt) {
  const Vector3 p = body.transform().position();
  const Vector3 back{-Beyond(p.x, start), 0.f, -Beyond(p.z, start)};
  const float beyond = glm::length(back);
  const Vector3 outward = -back / beyond;
  // The step never carries the body past the edge of the square.
  const Vector3 step = math::ClampMagnitude(PushAt(p) * dt, beyond);
  auto* rb = body.GetComponent<Rigidbody>();
  if (!rb || rb->isKinematic()) {
    body.transform().SetPosition(p + step);
    return;
  }
  // The outward part of the speed fades over the ramp; the rest of the motion is kept.
  Vector3 v = rb->velocity();
  float out = glm::dot(v, outward);
  if (out > 0.f) v -= outward * out * std::min(1.f, beyond / ramp);
  rb->SetPosition(p + step);
  rb->SetVelocity(v);
}

void SoftBoundary::ShowLine(bool on) {
  if (line && line->activeSelf() != on) line->SetActive(on);
}

void SoftBoundary::OnDisable() {
  acting_ = false;
  ShowLine(false);
}

}  // namespace mc
