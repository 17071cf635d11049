/*
 * Derives the mirror plane from the object's current transform on every call, and lists the
 * component as live while it is enabled.
 */
#include "engine/render/PlanarReflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace mc {

Vector3 PlanarReflection::planeNormal() const {
  return glm::normalize(transform().up());
}

Vector3 PlanarReflection::planePoint() const {
  return transform().position() + planeNormal() * planeOffset;
}

Vector4 PlanarReflection::plane() const {
  Vector3 n = planeNormal();
  // With n = (0, 1, 0) through height 2, d is -2, so a point at height 5 gives 3, its distance on
  // the facing side.
  return {n, -glm::dot(n, planePoint())};
}

std::vector<PlanarReflection*> PlanarReflection::live() {
  return World::exists() ? World::current().Live<PlanarReflection>().Items()
                         : std::vector<PlanarReflection*>{};
}

void PlanarReflection::OnEnable() {
  world().Live<PlanarReflection>().Add(this, live_);
}

void PlanarReflection::OnDisable() {
  live_.Leave();
}

}  // namespace mc
