/*
 * Keeps a body's settings and motion in its own fields while nothing simulates it, and passes them
 * to a Bullet body once a node exists. Enabling and disabling go through the registry, and setters
 * that change how the body is simulated have its physics world reapply the mode. Velocities are
 * read from Bullet while there is a node and from the fields otherwise. Forces, torques and a
 * sleep request made before that are held until ApplyPending hands them over.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace mc {

namespace {
// The physics world the body is in, if any.
detail::PhysicsWorldImpl* ImplFor(const detail::BodyNode* node) {
  // Null without a node and also for a node with no owner; the setters then just keep the new
  // value in their field.
  return node ? node->owner : nullptr;
}
}  // namespace

// A body disabled before it is destroyed reports BodyDisabled twice, from OnDisable and from here,
// so the registry has to accept the repeat.
Rigidbody::~Rigidbody() {
  detail::PhysicsRegistry::BodyDisabled(this);
}

void Rigidbody::OnEnable() {
  detail::PhysicsRegistry::BodyEnabled(this);
}
void Rigidbody::OnDisable() {
  detail::PhysicsRegistry::BodyDisabled(this);
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps the mass above zero, because AddForce divides by it for an impulse on a body
  // without a node.
  mass_ = std::max(mass, 1e-7f);
  if (auto* impl = ImplFor(node_)) impl->ApplyBodyMode(*node_, true);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.f);
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.f);
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (auto* impl = ImplFor(node_)) impl->ApplyBodyMode(*node_, true);
}

void Rigidbody::SetIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  if (auto* impl = ImplFor(node_)) impl->ApplyBodyMode(*node_, true);
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
  // Bits outside FreezeAll are dropped.
  constraints_ = constraints & FreezeAll;
  if (auto* impl = ImplFor(node_)) impl->ApplyBodyMode(*node_, true);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Only the rotation bits change; frozen position axes stay as they were.
  SetConstraints(freeze ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
}

Vector3 Rigidbody::velocity() const {
  return node_ ? detail::FromBt(node_->rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  // A kinematic body keeps the value in the field alone; its Bullet velocity is left untouched.
  if (!node_ || node_->kinematic) return;
  node_->rigid->setLinearVelocity(detail::ToBt(v));
  node_->rigid->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return node_ ? detail::FromBt(node_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (!node_ || node_->kinematic) return;
  // The angular factor is multiplied in per axis, so an axis whose factor is 0 gets no spin.
  node_->rigid->setAngularVelocity(detail::ToBt(w) * node_->rigid->getAngularFactor());
  node_->rigid->activate(true);
}

Vector3 Rigidbody::position() const {
  return transform().position();
}
Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
  // The transform goes first: TeleportBody receives the node, not the new position.
  transform().SetPosition(p);
  if (auto* impl = ImplFor(node_)) impl->TeleportBody(*node_);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform().SetRotation(q);
  if (auto* impl = ImplFor(node_)) impl->TeleportBody(*node_);
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!node_ || !node_->kinematic) {
    transform().SetPosition(p);
    return;
  }
  // The first move since the last target was used starts from the current pose, so moving only the
  // position keeps the rotation. A later MoveRotation finds the flag set and changes the same
  // target, so the two calls combine in either order.
  if (!node_->hasMoveTarget) node_->moveTarget = detail::PoseOf(transform());
  node_->moveTarget.setOrigin(detail::ToBt(p));
  node_->hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!node_ || !node_->kinematic) {
    transform().SetRotation(q);
    return;
  }
  if (!node_->hasMoveTarget) node_->moveTarget = detail::PoseOf(transform());
  node_->moveTarget.setRotation(detail::ToBt(glm::normalize(q)));
  node_->hasMoveTarget = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  if (!node_) {
    // Not simulated yet: keep it for the first step.
    switch (mode) {
      case ForceMode::Force:
        pendingForce_ += force;
        break;
      case ForceMode::Acceleration:
        // Acceleration is turned into force with the mass at the time of the call: 3 on a mass of
        // 2 is stored as 6.
        pendingForce_ += force * mass_;
        break;
      case ForceMode::Impulse:
        // Impulses go straight into the start velocity: 10 on a mass of 2 adds 5.
        velocity_ += force / mass_;
        break;
      case ForceMode::VelocityChange:
        velocity_ += force;
        break;
    }
    return;
  }
  btRigidBody* r = node_->rigid.get();
  btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      r->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      r->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      r->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      r->setLinearVelocity(r->getLinearVelocity() + f * r->getLinearFactor());
      break;
  }
  // A sleeping body would not respond to the force, so it is woken.
  r->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  if (!node_) {
    if (mode == ForceMode::VelocityChange)
      angularVelocity_ += torque;
    else
      pendingTorque_ += torque;  // approximate until the shape is known
    return;
  }
  btRigidBody* r = node_->rigid.get();
  btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      r->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // Angular acceleration: scale by the inertia about each principal axis.
      const btMatrix3x3& basis = r->getWorldTransform().getBasis();
      btVector3 local = basis.transpose() * t;
      btVector3 inv = r->getInvInertiaDiagLocal();
      // Bullet multiplies torque by the inverse inertia, so dividing by it first leaves the wanted
      // acceleration: 3 with an inverse of 0.5 becomes a torque of 6, which gives 3 again. An
      // inverse of 0 means the axis cannot turn, and it gets no torque rather than a division by
      // zero.
      for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0.f;
      r->applyTorque(basis * local);
      break;
    }
    case ForceMode::Impulse:
      r->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      r->setAngularVelocity(r->getAngularVelocity() + t * r->getAngularFactor());
      break;
  }
  r->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  // Mass-free modes become their mass-scaled twins, so the lever arm turns the body right.
  Vector3 f = force;
  // Scaled once here and passed on under the converted mode, so AddForce does not apply the mass
  // again: an acceleration of 3 on a mass of 2 goes on as a Force of 6.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  ForceMode m = mode == ForceMode::Acceleration     ? ForceMode::Force
                : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                    : mode;
  AddForce(f, m);
  AddTorque(glm::cross(worldPoint - transform().position(), f), m);
}

bool Rigidbody::IsSleeping() const {
  // A body without a node reads as awake, even with a sleep request waiting.
  return node_ && node_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  sleepRequested_ = false;
  if (node_) node_->rigid->activate(true);
}

void Rigidbody::Sleep() {
  if (!node_) {
    sleepRequested_ = true;
    return;
  }
  if (node_->kinematic) return;
  // Velocities are cleared so that the body does not resume its old motion when woken.
  node_->rigid->setLinearVelocity(btVector3(0, 0, 0));
  node_->rigid->setAngularVelocity(btVector3(0, 0, 0));
  node_->rigid->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::ApplyPending() {
  // For a kinematic body the held values stay stored rather than being dropped.
  if (!node_ || node_->kinematic) return;
  if (pendingForce_ != Vector3(0.f)) node_->rigid->applyCentralForce(detail::ToBt(pendingForce_));
  if (pendingTorque_ != Vector3(0.f)) node_->rigid->applyTorque(detail::ToBt(pendingTorque_));
  pendingForce_ = pendingTorque_ = Vector3(0.f);
  // Sleep comes after the held forces, and since a node exists by now it acts at once instead of
  // setting the request again.
  if (sleepRequested_) Sleep();
  sleepRequested_ = false;
}

}  // namespace mc
