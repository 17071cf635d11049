#pragma once
// What a ray or shape cast struck.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace mc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0.f};
  Vector3 normal{0.f};
  float distance = 0.f;
  // Weak handles: a hit kept across frames reads as empty once its object is gone.
  Ref<mc::Collider> collider;
  Ref<mc::Rigidbody> rigidbody;  // the body the collider belongs to, if any

  // The struck collider's own object (its tag, layer and name).
  GameObject* gameObject() const;
  // The body's transform when the collider belongs to a body, else the collider's.
  Transform* transform() const;
};

}  // namespace mc
