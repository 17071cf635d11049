// Scene queries: rays, line, sphere and capsule sweeps, sphere overlap.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace mc {

namespace {
using detail::ColliderNode;
using detail::Entity;
using detail::FromBt;
using detail::ToBt;

// Casts longer than this are cut: Bullet's broadphase wants finite rays.
constexpr float kMaxCast = 1e5f;

// Used twice in a query: first on whole Bullet objects, before any shape is tested, then on the
// one collider that was struck. The first pass may let a body through whose colliders are on other
// layers, so the second pass decides.
struct Filter {
  int mask;
  bool triggers;
  // Layer L is wanted when bit L of the mask is set: mask 10 is binary 1010 and lets in layers 1
  // and 3. An object with no entity or no shape is refused outright.
  bool Accepts(const Entity* e) const {
    if (!e || !e->hasShape) return false;
    if (e->kind == Entity::Kind::Trigger) return triggers && (mask & (1 << e->layer));
    if (e->kind == Entity::Kind::Scenery) return mask & (1 << e->layer);
    return true;  // a body: its colliders are checked one by one
  }
  // Null is accepted as input and refused, so the collectors can pass on the result of NodeAt
  // unchecked.
  bool Accepts(const ColliderNode* n) const {
    return n && (mask & (1 << n->layer)) && (triggers || !n->trigger);
  }
};

Filter MakeFilter(const detail::PhysicsWorldImpl& impl, int mask, QueryTriggerInteraction q) {
  // Collide and Ignore override the world's setting; UseGlobal reads it once here, so the choice
  // holds for the whole query.
  bool triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && impl.queriesHitTriggers);
  return Filter{mask, triggers};
}

const Entity* EntityOf(const btCollisionObject* o) {
  return static_cast<const Entity*>(o->getUserPointer());
}

// Bullet reports a compound's child with shape part -1 and the child number in the triangle field.
// Mesh hits carry a real part number, and plain shapes may carry no info at all; both give -1
// here.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
  return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Fraction runs from 0 at the start of the cast to 1 at its end, and ToHit turns it into a
// distance. A null node means nothing was struck, which is how Raycast tells a miss.
struct RawHit {
  ColliderNode* node = nullptr;
  float fraction = 1.f;
  Vector3 point{0.f};
  Vector3 normal{0.f};
};

// Leaves one hit per collider, the nearest. A mesh struck at fractions 0.6 and 0.3 ends with the
// 0.3 hit, replaced whole so that point and normal still belong together.
void Keep(std::vector<RawHit>& hits, const RawHit& h) {
  for (auto& old : hits)
    if (old.node == h.node) {
      if (h.fraction < old.fraction) old = h;
      return;
    }
  hits.push_back(h);
}

// Serves both ray queries: with `all` set it gathers into `hits`, otherwise it narrows down to
// `best`. The end points are kept because Bullet hands over only a fraction, not a position.
struct RayCollector : btCollisionWorld::RayResultCallback {
  Filter filter;
  bool all;
  btVector3 from, to;
  std::vector<RawHit> hits;
  RawHit best;
  RayCollector(Filter f, bool all, const btVector3& a, const btVector3& b)
      : filter(f), all(all), from(a), to(b) {}
  // Replaces Bullet's own group and mask test, so the layer mask of the query is what counts.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(EntityOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_collisionObject;
    // needsCollision has already refused objects without an entity, so the pointer can be followed
    // here.
    ColliderNode* n = EntityOf(o)->NodeAt(ChildIndex(r.m_localShapeInfo));
    // Returning the fraction unchanged makes a refused collider transparent: the ray goes on to
    // what lies behind it.
    if (!filter.Accepts(n)) return m_closestHitFraction;
    // Bullet gives some normals in the object's own space; those are turned by its rotation,
    // without its position, to reach world space.
    btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RawHit h{n, r.m_hitFraction, FromBt(from.lerp(to, r.m_hitFraction)),
             FromBt(normal.safeNormalize())};
    // The closest fraction stays at 1 in this mode. Lowering it would make Bullet drop the
    // colliders farther along the ray.
    if (all) {
      Keep(hits, h);
      return m_closestHitFraction;
    }
    // Lowering the fraction lets Bullet skip anything farther away, so later calls only need to
    // beat the current best.
    if (r.m_hitFraction < m_closestHitFraction) {
      best = h;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = o;
    }
    return m_closestHitFraction;
  }
};

// Every collider the sweep strikes, the first time it strikes it.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  std::vector<RawHit> hits;
  explicit SweepCollector(Filter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(EntityOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
  }
  // The closest fraction is deliberately left alone even for a single cast: the nearest hit may be
  // a collider the shape already touched at the start. Sweep drops that one and then needs the
  // next one behind it.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    ColliderNode* n = EntityOf(o)->NodeAt(ChildIndex(r.m_localShapeInfo));
    if (!filter.Accepts(n)) return m_closestHitFraction;
    btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Keep(hits,
         RawHit{n, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(normal.safeNormalize())});
    return m_closestHitFraction;
  }
};

// `length` must be the distance really cast, after Direction has cut it, or the distances come out
// wrong. Fraction 0.25 of a 40 unit cast gives 10. A collider without a body reports a null
// rigidbody.
RaycastHit ToHit(const RawHit& h, float length) {
  RaycastHit hit;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.fraction * length;
  hit.collider = h.node->collider;
  hit.rigidbody = h.node->attached ? h.node->attached->rb : nullptr;
  return hit;
}

// Brings the simulation up to date with the scene before anything is tested. Null means there is
// no active physics world, and callers then report no hits.
detail::PhysicsWorldImpl* Ready() {
  auto* impl = detail::ActiveImpl();
  if (impl) impl->PrepareQuery();
  return impl;
}

// Checks and normalises the cast, and shortens maxDistance in place so that callers use the same
// length for the end point and for the hit distances. Direction (0, 3, 4) has length 5 and becomes
// (0, 0.6, 0.8); an infinite distance becomes 100000.
bool Direction(const Vector3& d, float& maxDistance, Vector3& unit) {
  float len = glm::length(d);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(len > 1e-12f) || !(maxDistance > 0.f)) return false;
  unit = d / len;
  maxDistance = std::min(maxDistance, kMaxCast);
  return true;
}

// Without `sort` the hits stay in the order they were gathered, which says nothing about distance.
std::vector<RaycastHit> Finish(std::vector<RawHit>& raw, float length, bool sort) {
  std::vector<RaycastHit> out;
  out.reserve(raw.size());
  for (auto& h : raw) out.push_back(ToHit(h, length));
  if (sort) Physics::SortByDistance(out);
  return out;
}

// Colliders that `shape` at `pose` touches or is inside.
std::vector<ColliderNode*> Overlapping(detail::PhysicsWorldImpl& impl, btCollisionShape& shape,
                                       const btTransform& pose, Filter filter) {
  // The probe is never added to the world; it exists only for this test and borrows the caller's
  // shape.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  struct Collector : btCollisionWorld::ContactResultCallback {
    Filter filter{0, false};
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderNode*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return filter.Accepts(EntityOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
      // Points up to a millimetre-sized gap of 0.001 units still count as touching. The return
      // value of 0 is not used to stop the search.
      if (cp.getDistance() > 1e-3f) return 0;
      // The probe can be on either side of a reported pair, so both the other object and its child
      // index are picked from the side that is not the probe.
      bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other =
          probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      const Entity* e = EntityOf(other);
      if (!e) return 0;
      ColliderNode* n = e->NodeAt(probeFirst ? index1 : index0);
      // Several contact points on one collider must yield a single entry.
      if (filter.Accepts(n) && std::find(found.begin(), found.end(), n) == found.end())
        found.push_back(n);
      return 0;
    }
  } cb;
  cb.filter = filter;
  cb.probe = &probe;
  impl.world.contactTest(&probe, cb);
  return cb.found;
}

// Shared body of the sphere and capsule casts. With `all` the result goes to `every`, which must
// then not be null; otherwise the nearest hit goes to `first`, which may be null.
bool Sweep(btConvexShape& shape, const btQuaternion& rot, const Vector3& origin,
           const Vector3& direction, float maxDistance, int mask, QueryTriggerInteraction q,
           bool all, RaycastHit* first, std::vector<RaycastHit>* every, bool sort) {
  Vector3 unit;
  if (!Direction(direction, maxDistance, unit)) return false;
  auto* impl = Ready();
  if (!impl) return false;
  Filter filter = MakeFilter(*impl, mask, q);
  btTransform from(rot, ToBt(origin));
  btTransform to(rot, ToBt(origin + unit * maxDistance));
  // What the shape already touches at the start is not struck by the sweep: a single cast
  // skips it, an all-hits cast reports it at distance 0 with a zero point.
  std::vector<ColliderNode*> inside = Overlapping(*impl, shape, from, filter);
  SweepCollector cb(filter);
  impl->world.convexSweepTest(&shape, from, to, cb);
  // The sweep can report these colliders as well, so they are removed by identity, not by
  // fraction.
  std::erase_if(cb.hits, [&](const RawHit& h) {
    return std::find(inside.begin(), inside.end(), h.node) != inside.end();
  });
  if (all) {
    std::vector<RawHit> raw;
    raw.reserve(inside.size() + cb.hits.size());
    // There is no surface point to report for a collider touched from the start, so its normal
    // simply faces back along the cast.
    for (ColliderNode* n : inside) raw.push_back(RawHit{n, 0.f, Vector3(0.f), -unit});
    raw.insert(raw.end(), cb.hits.begin(), cb.hits.end());
    *every = Finish(raw, maxDistance, sort);
    return !every->empty();
  }
  if (cb.hits.empty()) return false;
  // The hits are unsorted, so the nearest has to be looked for after the starting overlaps are
  // gone.
  auto nearest = std::min_element(cb.hits.begin(), cb.hits.end(),
                                  [](auto& a, auto& b) { return a.fraction < b.fraction; });
  if (first) *first = ToHit(*nearest, maxDistance);
  return true;
}
}  // namespace

Vector3 Physics::gravity() {
  auto* w = PhysicsWorld::active();
  // With no world active the usual earth gravity is reported, while the setter below does nothing.
  return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
  if (auto* w = PhysicsWorld::active()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (auto* w = PhysicsWorld::active()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  auto* w = PhysicsWorld::active();
  return w && w->GetIgnoreLayerCollision(a, b);
}

void Physics::ResetLayerCollisionMatrix() {
  if (auto* w = PhysicsWorld::active()) w->ResetLayerCollisionMatrix();
}

bool Physics::queriesHitTriggers() {
  auto* w = PhysicsWorld::active();
  // Counts as true while no world is active.
  return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (auto* w = PhysicsWorld::active()) w->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
  // Forces transforms to be read again. Ordinary queries do that once per frame or fixed step, so
  // an object moved after the first query needs this call to be found at its new place.
  if (auto* impl = detail::ActiveImpl()) impl->PrepareQuery(true);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
  Vector3 unit;
  if (!Direction(direction, maxDistance, unit)) return false;
  auto* impl = Ready();
  if (!impl) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
  RayCollector cb(MakeFilter(*impl, layerMask, q), false, from, to);
  impl->world.rayTest(from, to, cb);
  // `hit` is left as it was on a miss.
  if (!cb.best.node) return false;
  hit = ToHit(cb.best, maxDistance);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction q, bool sortByDistance) {
  Vector3 unit;
  if (!Direction(direction, maxDistance, unit)) return {};
  auto* impl = Ready();
  if (!impl) return {};
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
  RayCollector cb(MakeFilter(*impl, layerMask, q), true, from, to);
  impl->world.rayTest(from, to, cb);
  return Finish(cb.hits, maxDistance, sortByDistance);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
  // The unnormalised difference serves as direction and its length as the distance. Equal end
  // points give length 0, which Direction refuses, so the answer is false.
  return Raycast(start, end - start, hit, glm::length(end - start), layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  // A zero or negative radius is raised to a tiny sphere, making the cast behave almost like a
  // ray.
  btSphereShape shape(std::max(radius, 1e-4f));
  return Sweep(shape, btQuaternion::getIdentity(), origin, direction, maxDistance, layerMask, q,
               false, &hit, nullptr, false);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q,
                                               bool sortByDistance) {
  btSphereShape shape(std::max(radius, 1e-4f));
  std::vector<RaycastHit> out;
  Sweep(shape, btQuaternion::getIdentity(), origin, direction, maxDistance, layerMask, q, true,
        nullptr, &out, sortByDistance);
  return out;
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction q) {
  Vector3 axis = point2 - point1;
  float len = glm::length(axis);
  // Bullet's plain capsule stands along Y, so it is turned onto the line between the points. When
  // they coincide there is no axis to turn to, and the capsule is just a sphere.
  Quaternion rot =
      len > 1e-6f ? math::FromToRotation(math::Up, axis / len) : Quaternion(1, 0, 0, 0);
  // Bullet's capsule height is the distance between the two cap centres, so `len` goes in without
  // adding the radius.
  btCapsuleShape shape(std::max(radius, 1e-4f), len);
  return Sweep(shape, ToBt(rot), (point1 + point2) * 0.5f, direction, maxDistance, layerMask, q,
               false, &hit, nullptr, false);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  auto* impl = Ready();
  // Unlike the casts, a radius that is not positive finds nothing instead of being raised.
  if (!impl || !(radius > 0.f)) return {};
  btSphereShape shape(radius);
  btTransform pose(btQuaternion::getIdentity(), ToBt(center));
  std::vector<Collider*> out;
  for (ColliderNode* n : Overlapping(*impl, shape, pose, MakeFilter(*impl, layerMask, q)))
    out.push_back(n->collider);
  return out;
}

void Physics::SortByDistance(std::vector<RaycastHit>& hits) {
  // Stable, so hits at equal distance, such as several starting overlaps at 0, keep their order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
}

}  // namespace mc
