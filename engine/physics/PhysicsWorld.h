#pragma once
// The physics system: owns the simulation, keeps bodies and objects in step and delivers
// trigger and collision notifications. One per run:
//   PhysicsWorld physics; World::current().AddSystem(&physics);
// Colliders and bodies that exist before it are taken in when it is created; those created
// later join on their own. It removes itself from the world when destroyed.
#include <memory>

#include "engine/core/System.h"
#include "engine/physics/PhysicsTypes.h"

namespace mc {

namespace detail {
struct PhysicsWorldImpl;
}

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of this run (the most recently created one still alive), or null.
  static PhysicsWorld* active();

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);

  // One simulation step of exactly `dt`, then notifications.
  void FixedStep(float dt) override;

  // Counters for tests and benchmarks.
  int bodyCount() const;
  int colliderCount() const;

  detail::PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::PhysicsWorldImpl> impl_;
};

}  // namespace mc
