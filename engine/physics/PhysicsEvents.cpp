// Trigger and collision notifications: found from Bullet's contact manifolds after each step,
// delivered to the behaviours on both sides once the step's bookkeeping is done.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace mc::detail {

namespace {
// Contacts count when closer than this (Bullet keeps points a little apart as well).
constexpr float kTriggerSlop = 1e-3f;
constexpr float kContactSlop = 0.01f;
constexpr std::uint64_t kPruneEvery = 64;
// A pair apart for fewer steps than this (a settling bounce, a rocking wheel) is still the
// same contact and does not report a new hit.
constexpr std::uint64_t kCollisionGrace = 5;

Rigidbody* BodyOf(const Collider* c) {
  return c ? c->attachedRigidbody() : nullptr;
}
}  // namespace

void CollectReceivers(Collider* c, std::vector<Ref<Behaviour>>& out) {
  out.clear();
  GameObject* own = c->gameObject();
  for (auto& comp : own->components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
  Rigidbody* rb = BodyOf(c);
  if (rb && rb->gameObject() != own) {
    for (auto& comp : rb->gameObject()->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
  }
}

void PhysicsWorldImpl::NoteTrigger(ColliderNode* n0, ColliderNode* n1) {
  std::uint64_t key = PairKey(n0->collider, n1->collider);
  auto it = triggerIndex.find(key);
  if (it != triggerIndex.end()) {
    triggerPairs[it->second].seen = true;
    return;
  }
  TriggerPair p;
  p.key = key;
  p.a = n0->collider;
  p.b = n1->collider;
  p.seen = true;
  p.fresh = true;
  triggerIndex.emplace(key, triggerPairs.size());
  triggerPairs.push_back(std::move(p));
}

void PhysicsWorldImpl::ScanContacts() {
  ++stepIndex;
  events.clear();
  for (auto& p : triggerPairs) p.seen = false;
  // New collisions of this step, by pair key, so that several manifolds merge into one event.
  std::vector<std::pair<std::uint64_t, std::size_t>> fresh;

  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    auto* e0 = static_cast<Entity*>(m->getBody0()->getUserPointer());
    auto* e1 = static_cast<Entity*>(m->getBody1()->getUserPointer());
    if (!e0 || !e1) continue;
    const bool trigger = e0->kind == Entity::Kind::Trigger || e1->kind == Entity::Kind::Trigger;
    const float slop = trigger ? kTriggerSlop : kContactSlop;
    ColliderNode* last0 = nullptr;
    ColliderNode* last1 = nullptr;
    ContactEvent* ev = nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderNode* n0 = e0->NodeAt(pt.m_index0);
      ColliderNode* n1 = e1->NodeAt(pt.m_index1);
      if (!n0 || !n1) continue;
      if (pt.getDistance() > slop) {
        // Not touching, but still close: a pair that touched goes on touching, so a body
        // rocking on the ground does not hit it again and again.
        if (!trigger) {
          auto it = collisionLastSeen.find(PairKey(n0->collider, n1->collider));
          if (it != collisionLastSeen.end() && it->second + kCollisionGrace >= stepIndex)
            it->second = stepIndex;
        }
        continue;
      }
      if (trigger) {
        if (n0 != last0 || n1 != last1) NoteTrigger(n0, n1);
        last0 = n0;
        last1 = n1;
        continue;
      }
      if (n0 != last0 || n1 != last1) {
        last0 = n0;
        last1 = n1;
        ev = nullptr;
        std::uint64_t key = PairKey(n0->collider, n1->collider);
        auto& seen = collisionLastSeen[key];
        if (seen == stepIndex) {
          for (auto& [k, idx] : fresh)
            if (k == key) ev = &events[idx];
        } else {
          bool continuing = seen != 0 && seen + kCollisionGrace >= stepIndex;
          seen = stepIndex;
          if (!continuing) {
            ContactEvent e;
            e.type = ContactEvent::Type::CollisionEnter;
            e.key = key;
            e.a = n0->collider;
            e.b = n1->collider;
            auto velocity = [](Entity* en) {
              if (en->kind != Entity::Kind::Body) return Vector3(0.f);
              auto* b = static_cast<BodyNode*>(en);
              return b->kinematic ? FromBt(b->rigid->getLinearVelocity()) : b->stepStartVelocity;
            };
            e.velocityA = velocity(e0);
            e.velocityB = velocity(e1);
            fresh.emplace_back(key, events.size());
            events.push_back(std::move(e));
            ev = &events.back();
          }
        }
      }
      if (!ev) continue;
      // Keep the orientation of the event's first manifold: a is body0 there.
      bool flipped = ev->a.get() != n0->collider;
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      ev->points.push_back({FromBt(flipped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()),
                            flipped ? -normal : normal, pt.getDistance()});
    }
  }

  // Trigger pairs: new ones enter, kept ones stay, missing ones exit.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < triggerPairs.size(); ++i) {
    TriggerPair& p = triggerPairs[i];
    ContactEvent e;
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    if (!p.seen) {
      if (p.entered) {
        e.type = ContactEvent::Type::TriggerExit;
        events.push_back(std::move(e));
      }
      continue;
    }
    e.type = p.fresh ? ContactEvent::Type::TriggerEnter : ContactEvent::Type::TriggerStay;
    p.fresh = false;
    if (e.type == ContactEvent::Type::TriggerEnter || p.entered) events.push_back(std::move(e));
    if (keep != i) triggerPairs[keep] = std::move(p);
    ++keep;
  }
  if (keep != triggerPairs.size()) {
    triggerPairs.resize(keep);
    triggerIndex.clear();
    for (std::size_t i = 0; i < triggerPairs.size(); ++i) triggerIndex[triggerPairs[i].key] = i;
  }

  if (stepIndex % kPruneEvery == 0) {
    std::erase_if(collisionLastSeen,
                  [this](const auto& kv) { return kv.second + kCollisionGrace < stepIndex; });
  }
}

void PhysicsWorldImpl::DepartPairs(Collider* c) {
  bool removed = false;
  for (auto& p : triggerPairs) {
    if (p.a.get() != c && p.b.get() != c) continue;
    removed = true;
    if (p.entered) {
      ContactEvent e;
      e.type = ContactEvent::Type::TriggerExit;
      e.key = p.key;
      e.a = p.a;
      e.b = p.b;
      departures.push_back(std::move(e));
    }
    p.key = 0;
  }
  if (!removed) return;
  std::erase_if(triggerPairs, [](const TriggerPair& p) { return p.key == 0; });
  triggerIndex.clear();
  for (std::size_t i = 0; i < triggerPairs.size(); ++i) triggerIndex[triggerPairs[i].key] = i;
}

void PhysicsWorldImpl::Deliver() {
  // Callbacks may enable, disable or create objects; work from copies and weak handles.
  std::vector<ContactEvent> leaving;
  leaving.swap(departures);
  for (auto& ev : leaving) DeliverTrigger(ev);
  std::vector<ContactEvent> now;
  now.swap(events);
  for (auto& ev : now) {
    if (ev.type == ContactEvent::Type::CollisionEnter)
      DeliverCollision(ev);
    else
      DeliverTrigger(ev);
  }
  now.clear();
  if (events.empty()) events.swap(now);  // keep the capacity
}

void PhysicsWorldImpl::DeliverTrigger(const ContactEvent& ev) {
  Collider* a = ev.a.get();
  Collider* b = ev.b.get();
  if (!a || !b) return;  // one side was destroyed: the pair is forgotten
  using T = ContactEvent::Type;
  if (ev.type != T::TriggerExit) {
    // A callback earlier in this step may have turned one side off.
    if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return;
    auto it = triggerIndex.find(ev.key);
    if (it == triggerIndex.end()) return;
    if (ev.type == T::TriggerEnter) triggerPairs[it->second].entered = true;
  }
  std::vector<Ref<Behaviour>> receivers;
  auto send = [&](Collider* self, const Ref<Collider>& otherRef) {
    CollectReceivers(self, receivers);
    for (auto& r : receivers) {
      Behaviour* beh = r.get();
      Collider* other = otherRef.get();
      if (!beh || !other || !beh->isActiveAndEnabled()) continue;
      switch (ev.type) {
        case T::TriggerEnter:
          beh->OnTriggerEnter(other);
          break;
        case T::TriggerStay:
          beh->OnTriggerStay(other);
          break;
        case T::TriggerExit:
          beh->OnTriggerExit(other);
          break;
        default:
          break;
      }
    }
  };
  send(a, ev.b);
  if (Collider* other = ev.b.get(); other && ev.a.get()) send(other, ev.a);
}

void PhysicsWorldImpl::DeliverCollision(const ContactEvent& ev) {
  Collider* a = ev.a.get();
  Collider* b = ev.b.get();
  if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return;
  std::vector<Ref<Behaviour>> receivers;
  auto send = [&](Collider* self, Collider* other, bool selfIsA) {
    Collision col;
    col.collider = other;
    col.rigidbody = BodyOf(other);
    Vector3 vSelf = selfIsA ? ev.velocityA : ev.velocityB;
    Vector3 vOther = selfIsA ? ev.velocityB : ev.velocityA;
    col.relativeVelocity = vOther - vSelf;
    col.contacts.reserve(ev.points.size());
    for (auto& p : ev.points) {
      ContactPoint cp;
      cp.point = p.point;
      // Stored normals point from b to a.
      cp.normal = selfIsA ? p.normal : -p.normal;
      cp.separation = p.separation;
      cp.thisCollider = self;
      cp.otherCollider = other;
      col.contacts.push_back(cp);
    }
    CollectReceivers(self, receivers);
    for (auto& r : receivers) {
      Behaviour* beh = r.get();
      if (beh && beh->isActiveAndEnabled() && col.collider) beh->OnCollisionEnter(col);
    }
  };
  send(a, b, true);
  a = ev.a.get();
  b = ev.b.get();
  if (a && b) send(b, a, false);
}

}  // namespace mc::detail
