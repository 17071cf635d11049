#pragma once
// Small value types shared by bodies, colliders and queries.
#include <cstdint>

#include "engine/core/Math.h"

namespace mc {

// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force,           // mass-scaled, spread over the next step (newtons)
  Acceleration,    // like Force but ignores mass
  Impulse,         // mass-scaled, applied at once (newton-seconds)
  VelocityChange,  // ignores mass, applied at once
};

// Axes a body may not move along or turn about (world axes).
enum RigidbodyConstraints : std::uint32_t {
  RigidbodyConstraintsNone = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
  UseGlobal,  // follow Physics::queriesHitTriggers()
  Ignore,
  Collide,
};

// Axis-aligned box in world space.
struct Bounds {
  Vector3 center{0.f};
  Vector3 extents{0.f};  // half the size

  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 d = glm::abs(o.center - center);
    Vector3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
};

}  // namespace mc
