/*
 * Keeps a Bullet world in step with the scene's colliders and bodies. Enabling or changing a
 * component only makes a node or queues work; SyncStructure later builds the shapes and places
 * each collider in a body's compound or as an object of its own. SyncMoves then carries transform
 * changes into Bullet, Step simulates and WriteBack returns the poses to the transforms, after
 * which contacts are scanned and delivered. Change versions recorded on both ways tell a move made
 * by code from one made by the simulation. A registry per World remembers the enabled components,
 * so that a physics world created late, or replacing another, can take them over.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace mc {

namespace detail {

// Null when no World exists or it has no active physics world.
PhysicsWorldImpl* ActiveImpl() {
  PhysicsWorld* active = PhysicsWorld::active();
  return active ? &active->impl() : nullptr;
}

// ------------------------------------------------------------ layers

bool LayerMatrix::Collide(int a, int b) const {
  // Layers outside the table collide with everything instead of reading past the rows.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (rows_[a] >> b) & 1u;
}

// Returns true only if the table changed, which lets the caller avoid the costly reinsertion of
// every object.
bool LayerMatrix::Set(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("layer collision for a layer outside 0..31 ignored");
    return false;
  }
  if (Collide(a, b) == collide) return false;
  // Both rows are written so that the order of the two layers never matters. For layers 2 and 5,
  // bit 5 of row 2 and bit 2 of row 5 change together.
  if (collide) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
  return true;
}

void PhysicsWorldImpl::SetLayersCollide(int a, int b, bool collide) {
  // Pairs already touching are looked at again at once.
  if (layers.Set(a, b, collide)) ReinsertAll();
}

void PhysicsWorldImpl::ResetLayers() {
  layers.Reset();
  ReinsertAll();
}

// ------------------------------------------------------------ lifecycle hooks

void PhysicsRegistry::ColliderEnabled(Collider* c) {
  PhysicsRegistry& registry = c->world().Local<PhysicsRegistry>();
  registry.colliders.Add(c, c->live_);
  if (registry.active) registry.active->impl().OnColliderEnabled(c);
}

void PhysicsRegistry::ColliderDisabled(Collider* c) {
  c->live_.Leave();
  // Goes through the node's owner, which is the simulation that really holds the collider. Without
  // a node there is nothing to undo.
  if (c->node_) c->node_->owner->OnColliderDisabled(c);
}

void PhysicsRegistry::ColliderShapeChanged(Collider* c) {
  if (c->node_) c->node_->owner->OnColliderChanged(c);
}

// Same pattern as for colliders: listed first, then handed to the active simulation if there is
// one.
void PhysicsRegistry::BodyEnabled(Rigidbody* rb) {
  PhysicsRegistry& registry = rb->world().Local<PhysicsRegistry>();
  registry.bodies.Add(rb, rb->live_);
  if (registry.active) registry.active->impl().OnBodyEnabled(rb);
}

void PhysicsRegistry::BodyDisabled(Rigidbody* rb) {
  rb->live_.Leave();
  if (rb->node_) rb->node_->owner->OnBodyDisabled(rb);
}

// ------------------------------------------------------------ helpers

btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// A root object has depth 0, its grandchild 2. WriteBack sorts by this number.
int DepthOf(const GameObject& go) {
  int depth = 0;
  for (const GameObject* o = go.parent(); o; o = o->parent()) ++depth;
  return depth;
}

// Gives the same key for either order of the colliders by putting the smaller id in the upper
// half. Ids 7 and 3 both ways give 3 * 2^32 + 7 = 12884901895.
std::uint64_t PairKey(const Collider* a, const Collider* b) {
  auto ia = static_cast<std::uint32_t>(a->GetInstanceID());
  auto ib = static_cast<std::uint32_t>(b->GetInstanceID());
  if (ia > ib) std::swap(ia, ib);
  return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

// Decides whether two objects may meet at all. The layer used for a body is that of its own
// object, not of each collider in it.
bool Pairable(const Entity& a, const Entity& b, const LayerMatrix& layers) {
  if (!a.hasShape || !b.hasShape) return false;
  if (a.body && a.body == b.body) return false;  // parts of one body
  if (!layers.Collide(a.layer, b.layer)) return false;
  if (a.kind == Entity::Kind::Trigger || b.kind == Entity::Kind::Trigger)
    return a.body || b.body;  // a trigger needs a body on one side
  // Solid pairs need a dynamic body on at least one side; two pieces of scenery have nothing to
  // push.
  return (a.body && a.body->dynamic()) || (b.body && b.body->dynamic());
}

// Bullet asks this when two boxes begin to overlap and then keeps the pair. A later change of
// layers is therefore not noticed until the objects are taken out and put back.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* e0 = static_cast<Entity*>(o0->getUserPointer());
  auto* e1 = static_cast<Entity*>(o1->getUserPointer());
  if (!e0 || !e1) return true;
  return Pairable(*e0, *e1, layers);
}

// ------------------------------------------------------------ the world

PhysicsWorldImpl::PhysicsWorldImpl() {
  world.setGravity(gravity);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Scenery never moves on its own; bodies and triggers keep their boxes current.
  world.setForceUpdateAllAabbs(false);
  // Pushing overlapping bodies apart is solved separately from their velocity, so that the
  // correction does not turn into extra speed.
  world.getSolverInfo().m_splitImpulse = true;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  ReleaseAll();
}

void PhysicsWorldImpl::AdoptAll(PhysicsRegistry& registry) {
  registry.bodies.ForEach([this](Rigidbody* rb) { OnBodyEnabled(rb); });
  registry.colliders.ForEach([this](Collider* c) { OnColliderEnabled(c); });
}

// Hands the components back without taking them off the registry, so another physics world can
// adopt them. Calling it again finds empty lists and does nothing, which happens when a
// PhysicsWorld is destroyed.
void PhysicsWorldImpl::ReleaseAll() {
  // Bodies leave first: their compounds point at the colliders' shapes.
  for (auto& b : bodies) {
    RemoveBodyFromWorld(*b);
    // The velocities are stored in the component because the Bullet body is about to go;
    // OnBodyEnabled starts from them.
    b->rb->velocity_ = FromBt(b->rigid->getLinearVelocity());
    b->rb->angularVelocity_ = FromBt(b->rigid->getAngularVelocity());
    b->rb->node_ = nullptr;
  }
  for (auto& n : colliders) {
    // Bullet holds a bare pointer to the object, so it has to leave the world before its node is
    // destroyed.
    if (n->solo) world.removeCollisionObject(&n->solo->object);
    n->collider->node_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
  writeOrder.clear();
  writeOrderDirty = true;
  buildQueue.clear();
  triggerPairs.clear();
  triggerIndex.clear();
  collisionLastSeen.clear();
  events.clear();
  departures.clear();
}

// No shape is made yet. The node waits in the queue until SyncStructure, so several changes before
// the next step or query cost one build.
void PhysicsWorldImpl::OnColliderEnabled(Collider* c) {
  if (c->node_) return;
  auto node = std::make_unique<ColliderNode>();
  node->collider = c;
  node->owner = this;
  node->slot = colliders.size();
  c->node_ = node.get();
  buildQueue.push_back(node.get());
  colliders.push_back(std::move(node));
  structureDirty = true;
}

void PhysicsWorldImpl::OnColliderDisabled(Collider* c) {
  ColliderNode* n = c->node_;
  if (!n) return;
  // Done first, while the collider is still known: trigger pairs that had entered get their exit
  // queued for the next Deliver.
  DepartPairs(c);
  // Must come before the node is destroyed, since Bullet or a body's compound still points at its
  // shape.
  Unplace(*n);
  std::erase(buildQueue, n);
  std::size_t slot = n->slot;
  c->node_ = nullptr;
  // The last node fills the gap, which keeps removal cheap; its slot has to follow or its own
  // removal would hit the wrong entry.
  if (slot + 1 != colliders.size()) {
    colliders[slot] = std::move(colliders.back());
    colliders[slot]->slot = slot;
  }
  colliders.pop_back();
}

void PhysicsWorldImpl::OnColliderChanged(Collider* c) {
  ColliderNode* n = c->node_;
  // A node already waiting in the queue must not be added twice.
  if (!n || n->needsBuild) return;
  n->needsBuild = true;
  buildQueue.push_back(n);
  structureDirty = true;
}

void PhysicsWorldImpl::OnBodyEnabled(Rigidbody* rb) {
  if (rb->node_) return;
  auto node = std::make_unique<BodyNode>();
  BodyNode& b = *node;
  b.kind = Entity::Kind::Body;
  b.rb = rb;
  b.owner = this;
  b.body = &b;
  // The body starts on the shared empty shape. It takes part in pairs and queries only after
  // RebuildCompound gives it colliders.
  b.hasShape = false;
  b.slot = bodies.size();
  b.layer = rb->gameObject()->layer;
  b.kinematic = rb->isKinematic_;
  btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, &emptyShape);
  info.m_friction = 0.6f;
  info.m_restitution = 0.f;
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserPointer(&b);
  b.rigid->setWorldTransform(PoseOf(rb->transform()));
  // Both poses start equal; a difference between them would be read as movement.
  b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
  b.seenVersion = rb->transform().changeVersion();
  b.depth = DepthOf(*rb->gameObject());
  rb->node_ = &b;
  bodies.push_back(std::move(node));
  // Not yet in the world, so there is nothing to reinsert. It also clears the velocity of
  // kinematic bodies, while the stored velocity is given to the others afterwards.
  ApplyBodyMode(b, false);
  if (!b.kinematic) {
    b.rigid->setLinearVelocity(ToBt(rb->velocity_));
    b.rigid->setAngularVelocity(ToBt(rb->angularVelocity_));
  }
  AddBodyToWorld(b);
  rb->ApplyPending();
  // Colliders already in place may now belong to this body.
  reattachAll = true;
  writeOrderDirty = true;
  structureDirty = true;
}

void PhysicsWorldImpl::OnBodyDisabled(Rigidbody* rb) {
  BodyNode* b = rb->node_;
  if (!b) return;
  RemoveBodyFromWorld(*b);
  // Read before the node goes at the end of this method, so that a body enabled again carries on
  // at the same speed.
  rb->velocity_ = FromBt(b->rigid->getLinearVelocity());
  rb->angularVelocity_ = FromBt(b->rigid->getAngularVelocity());
  // Its colliders stay behind as scenery (or body-less triggers) until rebuilt.
  for (ColliderNode* m : b->members) {
    // Each member loses every link to the body at once, because the body's node is destroyed below
    // while the collider waits for its rebuild.
    m->member = nullptr;
    m->childIndex = -1;
    m->attached = nullptr;
    if (!m->needsBuild) {
      m->needsBuild = true;
      buildQueue.push_back(m);
    }
  }
  b->members.clear();
  // Members were detached above, so this finds what is left: triggers under the body, and meshes
  // left out because of it. The triggers' objects hold a pointer to the body and are removed right
  // away; a mesh may become scenery when rebuilt.
  for (auto& n : colliders) {
    if (n->attached != b) continue;
    n->attached = nullptr;
    if (n->solo) {
      world.removeCollisionObject(&n->solo->object);
      n->solo.reset();
    }
    if (!n->needsBuild) {
      n->needsBuild = true;
      buildQueue.push_back(n.get());
    }
  }
  std::size_t slot = b->slot;
  rb->node_ = nullptr;
  if (slot + 1 != bodies.size()) {
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
  structureDirty = true;
  writeOrderDirty = true;
}

void PhysicsWorldImpl::AddBodyToWorld(BodyNode& b) {
  if (b.inWorld) return;
  // The group and mask values are placeholders, as PairFilter makes the decision.
  world.addRigidBody(b.rigid.get(), 1, -1);
  // Joining the world can hand a body the world's gravity, so one that should not fall is set to
  // zero again.
  if (!b.rb->useGravity_ || b.kinematic) b.rigid->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyNode& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

// Copies mode, mass, gravity and constraints from the component to Bullet. Pass `reinsert` as
// false when the caller itself takes the body in and out, as RebuildCompound does.
void PhysicsWorldImpl::ApplyBodyMode(BodyNode& b, bool reinsert) {
  Rigidbody* rb = b.rb;
  btRigidBody* r = b.rigid.get();
  bool wasKinematic = b.kinematic;
  bool inWorld = b.inWorld;
  // Bullet sorts bodies into its lists when they are added, going by their flags at that moment. A
  // switch between kinematic and dynamic therefore needs the body out while the flags change.
  if (reinsert && wasKinematic != rb->isKinematic_) RemoveBodyFromWorld(b);
  b.kinematic = rb->isKinematic_;
  int flags = r->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r->setCollisionFlags(flags);
  int rflags = r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!rb->useGravity_ || b.kinematic) rflags |= BT_DISABLE_WORLD_GRAVITY;
  r->setFlags(rflags);
  if (b.kinematic) {
    // Mass 0 means immovable to Bullet: contacts cannot push a kinematic body.
    r->setMassProps(0, btVector3(0, 0, 0));
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body must never fall asleep, or its moves would be passed over.
    r->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A zero or negative mass would make a dynamic body immovable, so it is raised to a small
    // positive one.
    float mass = std::max(rb->mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // The empty shape has no extent to derive inertia from, so a body without colliders gets a
    // tenth of its mass on every axis: mass 2 gives 0.2.
    if (b.hasShape)
      r->getCollisionShape()->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
    r->setMassProps(mass, inertia);
    // Drops the velocity Bullet derived from scripted moves, so the body starts its dynamic life
    // at rest.
    if (wasKinematic) {
      r->setLinearVelocity(btVector3(0, 0, 0));
      r->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Undoes the setting made for kinematic bodies; otherwise this body could never sleep again.
    if (r->getActivationState() == DISABLE_DEACTIVATION) r->forceActivationState(ACTIVE_TAG);
    r->activate(true);
  }
  std::uint32_t c = rb->constraints_;
  // A factor of 0 removes that axis from every push, 1 leaves it free.
  r->setLinearFactor(btVector3(c & FreezePositionX ? 0.f : 1.f, c & FreezePositionY ? 0.f : 1.f,
                               c & FreezePositionZ ? 0.f : 1.f));
  r->setAngularFactor(btVector3(c & FreezeRotationX ? 0.f : 1.f, c & FreezeRotationY ? 0.f : 1.f,
                                c & FreezeRotationZ ? 0.f : 1.f));
  // Frozen axes stop at once, not only for later pushes.
  r->setLinearVelocity(r->getLinearVelocity() * r->getLinearFactor());
  r->setAngularVelocity(r->getAngularVelocity() * r->getAngularFactor());
  // The world-space inertia is derived from the mass properties set above and has to be refreshed
  // after them.
  r->updateInertiaTensor();
  r->setGravity(rflags & BT_DISABLE_WORLD_GRAVITY ? btVector3(0, 0, 0) : gravity);
  b.dampedDt = -1.f;  // recompute damping at the next step
  if (reinsert && inWorld && !b.inWorld) AddBodyToWorld(b);
}

// Moves a body with no trace of travel: both poses are set, so no velocity is derived, and a
// pending move target is dropped. Recording the version keeps SyncMoves from applying the same
// move again.
void PhysicsWorldImpl::TeleportBody(BodyNode& b) {
  btTransform pose = PoseOf(b.rb->transform());
  b.rigid->setWorldTransform(pose);
  b.rigid->setInterpolationWorldTransform(pose);
  b.hasMoveTarget = false;
  b.seenVersion = b.rb->transform().changeVersion();
  if (b.inWorld) world.updateSingleAabb(b.rigid.get());
  b.rigid->activate(true);
}

// ------------------------------------------------------------ structure

BodyNode* PhysicsWorldImpl::ResolveBody(const Collider* c) const {
  for (const GameObject* o = c->gameObject(); o; o = o->parent()) {
    for (auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->node_) return rb->node_;
    }
  }
  return nullptr;
}

// On the body's own object the two poses cancel out, leaving just the collider's offset. Otherwise
// the collider's world pose is expressed in the body's space.
btTransform PhysicsWorldImpl::RelativePose(const BodyNode& b, const ColliderNode& n) const {
  btTransform offset = n.centerOffset;
  if (n.collider->gameObject() == b.rb->gameObject()) return offset;
  return PoseOf(b.rb->transform()).inverseTimes(PoseOf(n.collider->transform())) * offset;
}

namespace {
// Returns null when no shape can be made, and BuildCollider then leaves the collider out of the
// world. The scale is built into the sizes, and negative scale counts as positive except for
// meshes.
std::unique_ptr<btCollisionShape> MakeShape(ColliderNode& n) {
  const ShapeDesc& d = n.desc;
  Vector3 s = glm::abs(n.scale);
  float maxScale = std::max({s.x, s.y, s.z});
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      // Bullet wants half sizes: a size of 2 at scale 3 gives 3. The lower limit keeps flat boxes
      // from having no thickness.
      return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(d.size) * s * 0.5f, 1e-3f)));
    case ShapeDesc::Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis scale is used.
      return std::make_unique<btSphereShape>(std::max(d.radius * maxScale, 1e-3f));
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float along = s[axis];
      // The height follows the scale along the capsule, the radius the larger of the other two.
      // With scale (2, 3, 1), direction Y, radius 0.5 and height 2, the radius is 1 and the total
      // height 6.
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(d.radius * across, 1e-3f);
      // Height includes both caps while Bullet wants only the part between them: 6 - 2 * 1 = 4 in
      // that case. A capsule shorter than its caps becomes a sphere.
      float cylinder = std::max(d.height * along - 2.f * r, 0.f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->indices.size() < 3 || d.mesh->vertices.empty()) return nullptr;
      n.meshVertices.clear();
      for (const Vector3& v : d.mesh->vertices) {
        Vector3 w = v * n.scale;
        n.meshVertices.insert(n.meshVertices.end(), {w.x, w.y, w.z});
      }
      n.meshIndices.clear();
      // An incomplete last triangle is dropped: 8 indices give 6, or two triangles.
      std::size_t count = d.mesh->indices.size() / 3 * 3;
      for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t idx = d.mesh->indices[i];
        if (idx >= d.mesh->vertices.size()) {
          Log::Warning("mesh collider index out of range; mesh left out");
          return nullptr;
        }
        n.meshIndices.push_back(static_cast<int>(idx));
      }
      // Bullet reads vertices and indices through these pointers and copies neither, so the arrays
      // live in the node and must not change while the shape is in use.
      n.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(count / 3), n.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(d.mesh->vertices.size()), n.meshVertices.data(),
          3 * static_cast<int>(sizeof(btScalar)));
      return std::make_unique<btBvhTriangleMeshShape>(n.meshArray.get(), true);
    }
  }
  return nullptr;
}
}  // namespace

// Takes the collider out of wherever it is, as an object of its own or as part of a body. It does
// not touch the shape, so the caller may replace or destroy it afterwards.
void PhysicsWorldImpl::Unplace(ColliderNode& n) {
  if (n.solo) {
    world.removeCollisionObject(&n.solo->object);
    n.solo.reset();
  }
  if (BodyNode* b = n.member) {
    std::erase(b->members, &n);
    n.member = nullptr;
    n.childIndex = -1;
    // The compound still points at this shape: rebuild it now.
    RebuildCompound(*b);
  }
  n.attached = nullptr;
}

void PhysicsWorldImpl::BuildCollider(ColliderNode& n) {
  // Comes before the new shape is stored, since storing it destroys the old one.
  Unplace(n);
  n.needsBuild = false;
  Collider* c = n.collider;
  Transform& t = c->transform();
  n.desc = c->Describe();
  n.scale = t.lossyScale();
  n.layer = c->gameObject()->layer;
  n.trigger = c->isTrigger();
  n.seenVersion = t.changeVersion();
  n.centerOffset = btTransform(btQuaternion::getIdentity(), ToBt(n.desc.center * n.scale));
  n.shape = MakeShape(n);
  BodyNode* b = ResolveBody(c);
  // Recorded even if no shape or place follows, so that SyncStructure can tell when the collider's
  // body has changed.
  n.attached = b;
  if (!n.shape) return;
  bool mesh = n.desc.kind == ShapeDesc::Kind::Mesh;
  if (mesh && b) {
    Log::Warning("mesh collider on '" + c->gameObject()->name +
                 "' sits under a body; meshes are static scenery only, so it is left out");
    n.shape.reset();
    return;
  }
  // Solid colliders join the body's compound, which is only marked here so that many new members
  // share one rebuild. Triggers stay separate even under a body, because their contacts must not
  // push.
  if (b && !n.trigger) {
    n.member = b;
    b->members.push_back(&n);
    b->compoundDirty = true;
    return;
  }
  auto solo = std::make_unique<SoloEntity>();
  solo->kind = n.trigger ? Entity::Kind::Trigger : Entity::Kind::Scenery;
  solo->node = &n;
  // Lets Pairable see the body a trigger belongs to, and keeps the trigger from pairing with that
  // same body.
  solo->body = b;
  solo->layer = n.layer;
  btCollisionObject& o = solo->object;
  o.setCollisionShape(n.shape.get());
  // Stored as an Entity pointer because that is the type the filter, the queries and the contact
  // scan cast it back to.
  o.setUserPointer(static_cast<Entity*>(solo.get()));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (n.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setFriction(0.6f);
  o.setWorldTransform(PoseOf(t) * n.centerOffset);
  // Triggers stay awake so that resting bodies inside keep reporting; scenery sleeps.
  o.forceActivationState(n.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  n.solo = std::move(solo);
  world.addCollisionObject(&o, 1, -1);
}

// Gives the body a shape made from its present members. It leaves the world meanwhile, so that
// pairs and contacts found with the old shape are dropped.
void PhysicsWorldImpl::RebuildCompound(BodyNode& b) {
  bool inWorld = b.inWorld;
  RemoveBodyFromWorld(b);
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
  b.directShape = false;
  if (b.members.empty()) {
    b.rigid->setCollisionShape(&emptyShape);
    // A single centred collider on the body's own object needs no compound around it. Any offset,
    // or a collider on a child object, does, because only a compound can place a shape away from
    // the body's origin.
    b.hasShape = false;
  } else if (b.members.size() == 1 && b.members[0]->collider->gameObject() == b.rb->gameObject() &&
             b.members[0]->desc.center == Vector3(0.f)) {
    b.directShape = true;
    b.members[0]->childIndex = 0;
    b.rigid->setCollisionShape(b.members[0]->shape.get());
    b.hasShape = true;
  } else {
    for (std::size_t i = 0; i < b.members.size(); ++i) {
      ColliderNode* m = b.members[i];
      m->childIndex = static_cast<int>(i);
      b.compound->addChildShape(RelativePose(b, *m), m->shape.get());
    }
    b.rigid->setCollisionShape(b.compound.get());
    b.hasShape = true;
  }
  // The offsets were just computed from these transforms, so SyncMoves need not look at them
  // again.
  for (ColliderNode* m : b.members) m->seenVersion = m->collider->transform().changeVersion();
  b.compoundDirty = false;
  // The inertia depends on the shape and is worked out again here.
  ApplyBodyMode(b, false);
  if (inWorld) AddBodyToWorld(b);
}

// Costs almost nothing when no structure changed, so it may be called freely before steps, queries
// and counts.
void PhysicsWorldImpl::SyncStructure() {
  if (!structureDirty) return;
  structureDirty = false;
  // A new body may have taken over colliders already placed, so each one is checked against the
  // body it would find now. Only those with a different answer are rebuilt.
  if (reattachAll) {
    reattachAll = false;
    for (auto& n : colliders) {
      if (n->needsBuild) continue;
      if (ResolveBody(n->collider) != n->attached) {
        n->needsBuild = true;
        buildQueue.push_back(n.get());
      }
    }
  }
  // Building may queue nothing new, but copy: Unplace can rebuild compounds.
  std::vector<ColliderNode*> queue;
  queue.swap(buildQueue);
  for (ColliderNode* n : queue)
    if (n->needsBuild) BuildCollider(*n);
  // After all colliders, so that each marked body is rebuilt once with its full set of members.
  for (auto& b : bodies)
    if (b->compoundDirty) RebuildCompound(*b);
}

// Taking an object out drops its cached pairs, and putting it back makes Bullet ask PairFilter
// again under the current layers.
void PhysicsWorldImpl::Reinsert(Entity& e) {
  if (e.kind == Entity::Kind::Body) {
    auto& b = static_cast<BodyNode&>(e);
    if (!b.inWorld) return;
    RemoveBodyFromWorld(b);
    AddBodyToWorld(b);
    return;
  }
  auto& s = static_cast<SoloEntity&>(e);
  world.removeCollisionObject(&s.object);
  world.addCollisionObject(&s.object, 1, -1);
}

void PhysicsWorldImpl::ReinsertAll() {
  for (auto& b : bodies) Reinsert(*b);
  for (auto& n : colliders)
    if (n->solo) Reinsert(*n->solo);
}

// Compares each transform's version with the one last seen and passes on only what differs.
// Changes of parent or scale cannot be expressed as a move, so those colliders go to the queue and
// are rebuilt at the end.
void PhysicsWorldImpl::SyncMoves() {
  for (auto& bp : bodies) {
    BodyNode& b = *bp;
    Transform& t = b.rb->transform();
    int layer = b.rb->gameObject()->layer;
    if (layer != b.layer) {
      b.layer = layer;
      Reinsert(b);
    }
    if (t.changeVersion() != b.seenVersion) {
      btTransform pose = PoseOf(t);
      b.rigid->setWorldTransform(pose);
      // Kinematic bodies keep their last pose as the start of the move, so Bullet derives the
      // velocity that pushes others; dynamic ones are teleported.
      if (!b.kinematic) b.rigid->setInterpolationWorldTransform(pose);
      // A sleeping body would otherwise stay frozen at its new place.
      b.rigid->activate(true);
      if (b.inWorld) world.updateSingleAabb(b.rigid.get());
      b.seenVersion = t.changeVersion();
      // Moved from code may mean put under another parent.
      if (int depth = DepthOf(*b.rb->gameObject()); depth != b.depth) {
        b.depth = depth;
        writeOrderDirty = true;
      }
    }
    bool offsetsMoved = false;
    for (ColliderNode* m : b.members) {
      m->layer = m->collider->gameObject()->layer;
      Transform& mt = m->collider->transform();
      if (mt.changeVersion() == m->seenVersion) continue;
      m->seenVersion = mt.changeVersion();
      if (mt.lossyScale() != m->scale || ResolveBody(m->collider) != &b) {
        OnColliderChanged(m->collider);
        continue;
      }
      // A collider on the body's own object keeps its offset when the body moves.
      if (&mt == &t) continue;
      if (!b.directShape) {
        // The bounds are not recomputed per child; the block after the loop does it once for all
        // that moved.
        b.compound->updateChildTransform(m->childIndex, RelativePose(b, *m), false);
        offsetsMoved = true;
      }
    }
    if (offsetsMoved) {
      b.compound->recalculateLocalAabb();
      if (b.inWorld) world.updateSingleAabb(b.rigid.get());
    }
  }
  // Colliders with an object of their own: scenery and triggers, including triggers that belong to
  // a body.
  for (auto& np : colliders) {
    ColliderNode& n = *np;
    if (!n.solo) continue;
    int layer = n.collider->gameObject()->layer;
    if (layer != n.layer) {
      n.layer = n.solo->layer = layer;
      Reinsert(*n.solo);
    }
    Transform& t = n.collider->transform();
    if (t.changeVersion() == n.seenVersion) continue;
    n.seenVersion = t.changeVersion();
    if (t.lossyScale() != n.scale || ResolveBody(n.collider) != n.attached) {
      OnColliderChanged(n.collider);
      continue;
    }
    n.solo->object.setWorldTransform(PoseOf(t) * n.centerOffset);
    world.updateSingleAabb(&n.solo->object);
  }
  if (structureDirty) SyncStructure();
}

// Structure is always brought up to date, but transforms only once per frame and fixed time, which
// keeps many queries in a row cheap. A move made between two queries of the same frame is thus not
// seen unless `force` is set.
void PhysicsWorldImpl::PrepareQuery(bool force) {
  SyncStructure();
  if (force || Time::frameCount != queryFrame || Time::fixedTime != queryFixedTime) {
    SyncMoves();
    queryFrame = Time::frameCount;
    queryFixedTime = Time::fixedTime;
  }
}

// ------------------------------------------------------------ stepping

void PhysicsWorldImpl::Step(float dt) {
  if (dt <= 0.f) return;
  SyncStructure();
  SyncMoves();
  for (auto& bp : bodies) {
    BodyNode& b = *bp;
    btRigidBody* r = b.rigid.get();
    // Noted before simulating so that WriteBack still stores the last pose of a body that falls
    // asleep in this step.
    b.wasActive = r->isActive();
    if (b.kinematic) {
      if (b.hasMoveTarget) r->setWorldTransform(b.moveTarget);
      continue;
    }
    // Kept from before the solver runs; collision events report the speed of the approach, not
    // what is left after the impact.
    b.stepStartVelocity = FromBt(r->getLinearVelocity());
    Rigidbody* rb = b.rb;
    // The power function is worked out again only when the step length or a drag value has
    // changed.
    if (b.dampedDt != dt || b.dampedDrag != rb->drag_ || b.dampedAngularDrag != rb->angularDrag_) {
      // Bullet scales by (1 - d)^dt; pick d so that one step scales by (1 - drag * dt).
      auto damping = [dt](float drag) {
        // Drag 2 with a step of 0.02 should leave 1 - 0.04 = 0.96 of the speed. That gives d = 1 -
        // 0.96^50, about 0.87, and Bullet's (1 - d)^0.02 is 0.96 again. Very large drag stops at 0
        // and never reverses the motion.
        float perStep = std::max(0.f, 1.f - std::max(drag, 0.f) * dt);
        return 1.f - std::pow(perStep, 1.f / dt);
      };
      r->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
      b.dampedDt = dt;
      b.dampedDrag = rb->drag_;
      b.dampedAngularDrag = rb->angularDrag_;
    }
  }
  // Exactly one step of dt: no sub-steps, no interpolation.
  world.stepSimulation(dt, 0, dt);
  WriteBack();
  // The transforms now match Bullet, so queries made by the callbacks below need not read them
  // again.
  queryFrame = Time::frameCount;
  queryFixedTime = Time::fixedTime;
  ScanContacts();
  Deliver();
}

// Parents are written before children. Setting a parent also moves what hangs below it, so a child
// body written first would be carried away from its simulated pose.
void PhysicsWorldImpl::WriteBack() {
  if (writeOrderDirty) {
    writeOrderDirty = false;
    std::vector<std::pair<int, BodyNode*>> byDepth;
    for (auto& b : bodies) byDepth.emplace_back(b->depth, b.get());
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    writeOrder.clear();
    for (auto& [depth, b] : byDepth) writeOrder.push_back(b);
  }
  for (BodyNode* bp : writeOrder) {
    BodyNode& b = *bp;
    Transform& t = b.rb->transform();
    if (b.kinematic) {
      // Without a target the transform itself drove the kinematic body and is already right.
      if (!b.hasMoveTarget) continue;
      b.hasMoveTarget = false;
      t.SetPositionAndRotation(FromBt(b.moveTarget.getOrigin()),
                               FromBt(b.moveTarget.getRotation()));
    } else {
      // Asleep both before and after the step means the pose did not change. Skipping it avoids
      // needless version changes.
      if (!b.wasActive && !b.rigid->isActive()) continue;
      const btTransform& pose = b.rigid->getWorldTransform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // Read after the write, so that SyncMoves does not take the simulation's own result for a move
    // made by code.
    b.seenVersion = t.changeVersion();
    for (ColliderNode* m : b.members) m->seenVersion = m->collider->transform().changeVersion();
  }
}

}  // namespace detail

// ------------------------------------------------------------ the system

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsWorldImpl>()) {
  if (!World::exists()) {
    Log::Warning("a physics world made outside any world simulates nothing");
    return;
  }
  world_ = &World::current();
  auto& registry = world_->Local<detail::PhysicsRegistry>();
  registry.worlds.Add(this, bound_);
  if (registry.active) {
    // Components belong to one physics world at a time: the older one lets go of them.
    Log::Warning("a second physics world was created; the newer one takes over");
    // Must happen before AdoptAll: components that still have a node from the old world would be
    // passed over.
    registry.active->impl_->ReleaseAll();
  }
  registry.active = this;
  impl_->AdoptAll(registry);
}

// The registry's pointer is cleared only if it still names this world, since a newer one may have
// taken over. If the World itself is already gone, it is not touched.
PhysicsWorld::~PhysicsWorld() {
  // Still bound while its world is there (the world's registry lets it go when it goes).
  if (bound_.joined()) {
    world_->RemoveSystem(this);
    auto& registry = world_->Local<detail::PhysicsRegistry>();
    if (registry.active == this) registry.active = nullptr;
  }
  impl_->ReleaseAll();
}

PhysicsWorld* PhysicsWorld::active() {
  return World::exists() ? World::current().Local<detail::PhysicsRegistry>().active : nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Callers say "ignore" while the table stores "collide", hence the negation here and in the
  // getter.
  impl_->SetLayersCollide(layerA, layerB, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !impl_->layers.Collide(layerA, layerB);
}

void PhysicsWorld::ResetLayerCollisionMatrix() {
  impl_->ResetLayers();
}

bool PhysicsWorld::queriesHitTriggers() const {
  return impl_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
  impl_->queriesHitTriggers = hit;
}

Vector3 PhysicsWorld::gravity() const {
  return detail::FromBt(impl_->gravity);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = detail::ToBt(g);
  impl_->world.setGravity(impl_->gravity);
  // Bullet's own setter passes over sleeping bodies, so each body that uses gravity is set here.
  // All are woken, or a resting body would not react to the new direction.
  for (auto& b : impl_->bodies) {
    if (!b->kinematic && b->rb->useGravity()) b->rigid->setGravity(impl_->gravity);
    b->rigid->activate(true);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  impl_->Step(dt);
}

int PhysicsWorld::bodyCount() const {
  impl_->SyncStructure();
  return static_cast<int>(impl_->bodies.size());
}

// Counts every collider that has a node, including those for which no shape could be made.
int PhysicsWorld::colliderCount() const {
  impl_->SyncStructure();
  return static_cast<int>(impl_->colliders.size());
}

}  // namespace mc
