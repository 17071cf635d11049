/*
 * Answers queries by passing them to the NavRuntime of the current NavMeshSystem, looked up anew
 * on each call. The result is reset before the lookup, so a failed query leaves no values from an
 * earlier one.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/NavRuntime.h"

namespace mc {

namespace {
const detail::NavRuntime* Runtime() {
  NavMeshSystem* system = NavMeshSystem::Find();
  return system ? system->runtime() : nullptr;
}
}  // namespace

// Fewer than two corners give 0; corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavMeshPath::Length() const {
  float d = 0.f;
  for (std::size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
  return d;
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
  hit = NavMeshHit{};
  const detail::NavRuntime* rt = Runtime();
  return rt && rt->SamplePosition(source, hit, maxDistance);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) {
  hit = NavMeshHit{};
  const detail::NavRuntime* rt = Runtime();
  // No mesh counts as blocked at the source, with `hit.hit` left false.
  if (!rt) {
    hit.position = source;
    return true;
  }
  return rt->Raycast(source, target, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
  path = NavMeshPath{};
  const detail::NavRuntime* rt = Runtime();
  return rt && rt->CalculatePath(source, target, path);
}

}  // namespace mc
