#include "engine/physics/RaycastVehicle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace mc {

namespace detail {

namespace {
// The wheel rays see what the body itself would collide with: solid colliders of other bodies
// and scenery on layers that meet the body's layer. Never the body, never triggers.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const BodyNode* self;
  const LayerMatrix& layers;
  WheelRay(const btVector3& from, const btVector3& to, const BodyNode* body,
           const LayerMatrix& matrix)
      : ClosestRayResultCallback(from, to), self(body), layers(matrix) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* e = static_cast<const Entity*>(o->getUserPointer());
    if (!e || !e->hasShape || e->kind == Entity::Kind::Trigger) return false;
    if (e->body == self) return false;
    return layers.Collide(self->layer, e->layer);
  }
};

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld* world, const LayerMatrix& layers, const BodyNode* self)
      : world_(world), layers_(layers), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    WheelRay ray(from, to, self_, layers_);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.safeNormalize();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btCollisionWorld* world_;
  const LayerMatrix& layers_;
  const BodyNode* self_;
};
}  // namespace

// The Bullet vehicle, built for one body of one physics world; rebuilt when either changes.
struct VehicleSim {
  PhysicsWorldImpl* impl = nullptr;
  btRigidBody* rigid = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  float steerDegrees = 0.f;
};

}  // namespace detail

RaycastVehicle::RaycastVehicle() = default;
RaycastVehicle::~RaycastVehicle() = default;

int RaycastVehicle::AddWheel(const Wheel& wheel) {
  wheels_.push_back(wheel);
  states_.emplace_back();
  dirty_ = true;
  RestPose();
  return wheelCount() - 1;
}

bool RaycastVehicle::anyWheelGrounded() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const WheelState& s) { return s.grounded; });
}

float RaycastVehicle::forwardSpeed() const {
  auto* rb = GetComponent<Rigidbody>();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

void RaycastVehicle::OnDisable() {
  sim_.reset();
  RestPose();
}

// Wheels hanging at rest under their mounts, not touching anything.
void RaycastVehicle::RestPose() {
  if (!gameObject()) return;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelState& s = states_[i];
    s.grounded = false;
    s.suspensionLength = suspensionRestLength;
    s.position =
        transform().TransformPoint(wheels_[i].mount - Vector3{0.f, suspensionRestLength, 0.f});
    s.rotation = transform().rotation() * math::Euler(s.spin, s.steerAngle, 0.f);
  }
}

void RaycastVehicle::FixedUpdate() {
  using namespace detail;
  auto* rb = GetComponent<Rigidbody>();
  PhysicsWorldImpl* impl = ActiveImpl();
  BodyNode* node = rb ? rb->node_ : nullptr;
  if (!impl || !node || !node->inWorld || wheels_.empty()) {
    sim_.reset();
    RestPose();
    return;
  }
  if (dirty_ || !sim_ || sim_->impl != impl || sim_->rigid != node->rigid.get()) {
    sim_ = std::make_unique<VehicleSim>();
    sim_->impl = impl;
    sim_->rigid = node->rigid.get();
    sim_->raycaster = std::make_unique<WheelRaycaster>(&impl->world, impl->layers, node);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * 100.f;
    tuning.m_frictionSlip = frictionSlip;
    tuning.m_maxSuspensionForce = maxSuspensionForce;
    sim_->vehicle = std::make_unique<btRaycastVehicle>(tuning, sim_->rigid, sim_->raycaster.get());
    // Y up, +Z forward, +X right; the axle points left so that the wheels roll forward.
    sim_->vehicle->setCoordinateSystem(0, 1, 2);
    for (const Wheel& w : wheels_) {
      btWheelInfo& info =
          sim_->vehicle->addWheel(ToBt(w.mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  suspensionRestLength, w.radius, tuning, w.steered);
      info.m_rollInfluence = rollInfluence;
    }
    sim_->vehicle->resetSuspension();
    dirty_ = false;
  }
  btRaycastVehicle& v = *sim_->vehicle;
  const float dt = Time::fixedDeltaTime;
  impl->PrepareQuery();

  // Steering eases towards its target; a lock-to-lock swing takes a moment.
  float target = math::Clamp(steering, -1.f, 1.f) * maxSteerAngle;
  sim_->steerDegrees = math::MoveTowards(sim_->steerDegrees, target, steerSpeed * dt);
  const float drive = math::Clamp(throttle, -1.f, 1.f) * maxEngineForce;
  const float braking = math::Clamp(brake, 0.f, 1.f) * maxBrakeForce;
  for (int i = 0; i < wheelCount(); ++i) {
    const Wheel& w = wheels_[i];
    bool locked = handBrake && w.handBraked;
    v.setSteeringValue(w.steered ? sim_->steerDegrees * math::Deg2Rad : 0.f, i);
    // A wheel under power ignores its brake, so a locked wheel gets no power.
    v.applyEngineForce(w.driven && !locked ? drive : 0.f, i);
    float force = locked ? handBrakeForce : std::max(braking, rollingResistance);
    v.setBrake(force * dt, i);
  }

  if (node->kinematic) {
    // A held body does not move: the wheels only find the ground for their looks.
    for (int i = 0; i < wheelCount(); ++i) v.rayCast(v.getWheelInfo(i));
  } else {
    if (drive != 0.f) sim_->rigid->activate(true);
    v.updateVehicle(dt);
  }

  for (int i = 0; i < wheelCount(); ++i) {
    btWheelInfo& info = v.getWheelInfo(i);
    WheelState& s = states_[i];
    s.grounded = info.m_raycastInfo.m_isInContact;
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.steerAngle = info.m_steering * math::Rad2Deg;
    s.spin = std::fmod(info.m_rotation * math::Rad2Deg, 360.f);
    // Refreshing the pose also clears Bullet's contact flag: read it first.
    v.updateWheelTransform(i, false);
    const btTransform& pose = v.getWheelTransformWS(i);
    s.position = FromBt(pose.getOrigin());
    s.rotation = FromBt(pose.getRotation());
  }
}

}  // namespace mc
