#pragma once
// The physics system: owns the simulation, keeps bodies and objects in step and delivers
// trigger and collision notifications. One per world, made while that world is current:
//   PhysicsWorld physics; World::current().AddSystem(&physics);
// Colliders and bodies of its world that exist before it are taken in when it is created;
// those created later join on their own. Each has its own layer matrix and query switch, so
// two worlds (two tests, a level and a preview) never see each other's state. It removes
// itself from its world when destroyed.
#include <memory>

#include "engine/core/LiveList.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsTypes.h"

namespace mc {

class World;

namespace detail {
struct PhysicsWorldImpl;
}

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current world's physics world (the most recently created one still alive), or null.
  static PhysicsWorld* active();

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);

  // Layers 0..31. Ignored pairs neither collide nor report triggers; a new physics world has
  // every pair colliding. A change applies at once, also to pairs already touching.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void ResetLayerCollisionMatrix();

  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // One simulation step of exactly `dt`, then notifications.
  void FixedStep(float dt) override;

  // Counters for tests and benchmarks.
  int bodyCount() const;
  int colliderCount() const;

  detail::PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::PhysicsWorldImpl> impl_;
  World* world_ = nullptr;
  LiveList<PhysicsWorld>::Slot bound_;
};

}  // namespace mc
