#pragma once
// Base of the collision shapes on an object. A collider belongs to the nearest body on its
// object or above it; without one it is static scenery. Triggers report overlaps only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/physics/PhysicsTypes.h"

namespace mc {

class Rigidbody;

namespace detail {
struct ColliderNode;
struct PhysicsRegistry;
struct PhysicsWorldImpl;

// Plain description of a shape, in the collider's local space and before scale.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center{0.f};
  Vector3 size{1.f};    // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2.f;   // capsule, end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
  };
  std::shared_ptr<const MeshData> mesh;
};
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body this collider moves with (nearest one on this object or a parent), or null.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider.
  Bounds bounds() const;

  virtual detail::ShapeDesc Describe() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this after a change of shape.
  void ShapeChanged();

 private:
  friend struct detail::PhysicsRegistry;
  friend struct detail::PhysicsWorldImpl;
  bool isTrigger_ = false;
  detail::ColliderNode* node_ = nullptr;
  LiveList<Collider>::Slot live_;
};

}  // namespace mc
