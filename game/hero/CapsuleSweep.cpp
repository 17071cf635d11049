#include "game/hero/CapsuleSweep.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace mc {

namespace {
// Gap kept to a surface, so that the next sweep starts clear of it.
constexpr float kSkin = 0.02f;
// Each cast starts this far back, so that a surface the capsule already touches is still struck
// (a sweep skips what it starts in).
constexpr float kBackOff = 0.1f;
}  // namespace

CapsuleSweep::CapsuleSweep(const CapsuleCollider& capsule, int layerMask, float stepOffset)
    : radius_(capsule.radius()), mask_(layerMask) {
  const Transform& t = capsule.transform();
  Vector3 axis{0.f};
  axis[capsule.direction()] = 1.f;
  float half = std::max(0.f, capsule.height() * 0.5f - radius_);
  Vector3 up = t.TransformDirection(axis);
  Vector3 centre = t.TransformPoint(capsule.center());
  bottom_ = centre - up * half;
  top_ = centre + up * half;
  // Lift the bottom sphere, but never above the top one.
  float lift = std::min(std::max(stepOffset, 0.f), 2.f * half);
  bottom_ += up * lift;
}

bool CapsuleSweep::Cast(const Vector3& offset, const Vector3& direction, float distance,
                        RaycastHit& hit) const {
  Vector3 back = direction * kBackOff;
  if (!Physics::CapsuleCast(bottom_ + offset - back, top_ + offset - back, radius_, direction, hit,
                            distance + kBackOff, mask_, QueryTriggerInteraction::Ignore))
    return false;
  hit.distance = std::max(0.f, hit.distance - kBackOff);
  // Face the normal against the sweep.
  if (glm::dot(hit.normal, direction) > 0.f) hit.normal = -hit.normal;
  return true;
}

Vector3 CapsuleSweep::Slide(const Vector3& move) const {
  Vector3 done{0.f}, rest = move;
  for (int i = 0; i < 3; ++i) {
    float length = glm::length(rest);
    if (length < 1e-5f) break;
    Vector3 dir = rest / length;
    RaycastHit hit;
    if (!Cast(done, dir, length + kSkin, hit)) {
      done += rest;
      break;
    }
    float go = std::min(length, std::max(0.f, hit.distance - kSkin));
    done += dir * go;
    // What is left runs along the surface.
    Vector3 left = dir * (length - go);
    float into = glm::dot(left, hit.normal);
    rest = into < 0.f ? left - hit.normal * into : left;
  }
  return done;
}

Vector3 CapsuleSweep::SlideVelocity(const Vector3& velocity, float dt) const {
  Vector3 v = velocity;
  for (int i = 0; i < 2; ++i) {
    float speed = glm::length(v);
    if (speed < 1e-4f) break;
    RaycastHit hit;
    if (!Cast(Vector3{0.f}, v / speed, speed * dt + kSkin, hit)) break;
    float into = glm::dot(v, hit.normal);
    if (into >= 0.f) break;
    v -= hit.normal * into;
  }
  return v;
}

}  // namespace mc
