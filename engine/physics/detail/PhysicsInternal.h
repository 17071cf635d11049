#pragma once
// Private to the physics module: the Bullet side of bodies and colliders. Never included by
// game code.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace mc {
class Rigidbody;
class PhysicsWorld;
}  // namespace mc

namespace mc::detail {

struct BodyNode;
struct ColliderNode;

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// What a Bullet collision object stands for (its user pointer).
struct Entity {
  enum class Kind { Scenery, Trigger, Body };
  Kind kind = Kind::Scenery;
  int layer = 0;
  BodyNode* body = nullptr;  // the body it moves with; itself for a body
  bool hasShape = true;
  virtual ~Entity() = default;
  // The collider behind a contact or hit on compound child `index` (-1 for a single shape).
  virtual ColliderNode* NodeAt(int index) const = 0;
};

// A collider standing on its own in the world: scenery, or a trigger.
struct SoloEntity : Entity {
  ColliderNode* node = nullptr;
  btCollisionObject object;
  ColliderNode* NodeAt(int) const override { return node; }
};

struct ColliderNode {
  Collider* collider = nullptr;
  ShapeDesc desc;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<int> meshIndices;  // btTriangleIndexVertexArray wants int indices
  std::vector<btScalar> meshVertices;
  Vector3 scale{1.f};
  btTransform centerOffset = btTransform::getIdentity();
  // Either a member of a body's compound or a solo object.
  BodyNode* member = nullptr;
  int childIndex = -1;
  std::unique_ptr<SoloEntity> solo;
  BodyNode* attached = nullptr;  // member or the body a solo trigger follows
  PhysicsWorldImpl* owner = nullptr;
  std::uint64_t seenVersion = ~0ull;
  int layer = 0;
  bool trigger = false;
  bool needsBuild = true;  // shape or attachment to be (re)built at the next sync
  std::size_t slot = 0;    // index in PhysicsWorldImpl::colliders
  ~ColliderNode() {
    solo.reset();
    shape.reset();
    meshArray.reset();
  }
};

struct BodyNode : Entity {
  Rigidbody* rb = nullptr;
  PhysicsWorldImpl* owner = nullptr;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderNode*> members;  // index = compound child index
  std::uint64_t seenVersion = ~0ull;
  bool compoundDirty = true;
  bool inWorld = false;
  bool hasMoveTarget = false;
  btTransform moveTarget = btTransform::getIdentity();
  float dampedDrag = -1.f, dampedAngularDrag = -1.f, dampedDt = -1.f;
  Vector3 stepStartVelocity{0.f};
  bool kinematic = false;
  bool wasActive = true;
  // A single collider on the body's own object with no offset uses its shape directly.
  bool directShape = false;
  int depth = 0;  // of the body's object in its hierarchy
  std::size_t slot = 0;
  ColliderNode* NodeAt(int index) const override {
    if (directShape) return members.empty() ? nullptr : members[0];
    return index >= 0 && index < static_cast<int>(members.size()) ? members[index] : nullptr;
  }
  bool dynamic() const { return !kinematic; }
};

// The physics side of one World (World::Local): its enabled colliders and bodies, waiting
// for or already in its physics world, in enabling order, and that physics world.
struct PhysicsRegistry {
  LiveList<Collider> colliders;
  LiveList<Rigidbody> bodies;
  // Every physics world made for this World; the list lets them go when the World goes.
  LiveList<PhysicsWorld> worlds;
  // The one components join: the most recently made one, until it goes.
  PhysicsWorld* active = nullptr;

  // The components' lifecycle hooks. A component already in a physics world talks to that
  // one (its node's owner), whichever world is current.
  static void ColliderEnabled(Collider* c);
  static void ColliderDisabled(Collider* c);
  static void ColliderShapeChanged(Collider* c);
  static void BodyEnabled(Rigidbody* rb);
  static void BodyDisabled(Rigidbody* rb);
};

// The physics world the current World's queries run against, or null.
PhysicsWorldImpl* ActiveImpl();

}  // namespace mc::detail
