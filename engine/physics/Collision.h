#pragma once
// What a behaviour learns when its object's collider starts touching another.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace mc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0.f};
  Vector3 normal{0.f};     // points from the other collider towards this one
  float separation = 0.f;  // negative while penetrating
  Ref<mc::Collider> thisCollider;
  Ref<mc::Collider> otherCollider;
};

struct Collision {
  Ref<mc::Collider> collider;    // the other collider
  Ref<mc::Rigidbody> rigidbody;  // the other collider's body, if any
  std::vector<ContactPoint> contacts;
  // The other side's velocity minus this side's, at the start of the step that made contact.
  Vector3 relativeVelocity{0.f};

  // The other body's object when it has one, else the other collider's object.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace mc
