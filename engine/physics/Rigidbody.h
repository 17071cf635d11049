#pragma once
// A physics body: the object moves under gravity, forces and contacts, and its colliders
// (on it and its children, up to the next body) move with it.
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/physics/PhysicsTypes.h"

namespace mc {

namespace detail {
struct BodyNode;
struct PhysicsRegistry;
struct PhysicsWorldImpl;
}  // namespace detail

class RaycastVehicle;

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular damping per second: each step scales velocity by (1 - drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A kinematic body is moved only from code (its object or MovePosition) and pushes others.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  std::uint32_t constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t constraints);
  bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
  void SetFreezeRotation(bool freeze);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second, world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports the body (and its object).
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Kinematic bodies travel there during the next step, pushing what is in the way.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::PhysicsRegistry;
  friend struct detail::PhysicsWorldImpl;
  friend class RaycastVehicle;  // drives the Bullet body it sits beside
  void ApplyPending();

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  std::uint32_t constraints_ = RigidbodyConstraintsNone;
  // Held here until the physics world takes the body in.
  Vector3 velocity_{0.f};
  Vector3 angularVelocity_{0.f};
  Vector3 pendingForce_{0.f};
  Vector3 pendingTorque_{0.f};
  bool sleepRequested_ = false;
  detail::BodyNode* node_ = nullptr;
  LiveList<Rigidbody>::Slot live_;
};

}  // namespace mc
