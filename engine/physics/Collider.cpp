/*
 * Links colliders to the physics registry and answers questions about them from the scene.
 * Enabling, disabling, shape changes and destruction are all passed to PhysicsRegistry. The body
 * and the world bounds are worked out afresh at each call, from the object tree, the transform and
 * the subclass's Describe.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace mc {

Collider::~Collider() {
  detail::PhysicsRegistry::ColliderDisabled(this);
}

void Collider::OnEnable() {
  detail::PhysicsRegistry::ColliderEnabled(this);
}
void Collider::OnDisable() {
  detail::PhysicsRegistry::ColliderDisabled(this);
}
void Collider::ShapeChanged() {
  detail::PhysicsRegistry::ColliderShapeChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

// The search starts at the collider's own object. A disabled body is passed over and the climb
// goes on, so a parent's body can take its place.
Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* o = gameObject(); o; o = o->parent()) {
    for (auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  const detail::ShapeDesc d = Describe();
  const Transform& t = transform();
  const Vector3 s = t.lossyScale();
  const Vector3 as = glm::abs(s);
  const Quaternion r = t.rotation();
  // The signed scale mirrors the centre's offset; sizes use the absolute scale.
  const Vector3 c = t.position() + r * (d.center * s);
  Bounds b;
  b.center = c;
  // Box of the local half extents, turned into world axes.
  auto turned = [&](const Vector3& half) {
    glm::mat3 m = glm::mat3_cast(r);
    Vector3 e(0.f);
    // Sums each turned axis's reach: half extents (2, 1, 1) turned 90 degrees about y become (1,
    // 1, 2).
    for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * half[i];
    return e;
  };
  switch (d.kind) {
    case detail::ShapeDesc::Kind::Box:
      b.extents = turned(glm::abs(d.size) * as * 0.5f);
      break;
    case detail::ShapeDesc::Kind::Sphere:
      b.extents = Vector3(d.radius * std::max({as.x, as.y, as.z}));
      break;
    case detail::ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      // The larger scale across the axis widens the radius. Height 2 and radius 0.5 leave a half
      // segment of 0.5; a height below the diameter leaves a sphere.
      float radius = d.radius * std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
      float half = std::max(d.height * as[axis] * 0.5f - radius, 0.f);
      Vector3 dir(0.f);
      dir[axis] = 1.f;
      b.extents = glm::abs(r * dir) * half + Vector3(radius);
      break;
    }
    case detail::ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->vertices.empty()) break;
      Vector3 lo(1e30f), hi(-1e30f);
      for (const Vector3& v : d.mesh->vertices) {
        Vector3 w = t.TransformPoint(v);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      b.center = (lo + hi) * 0.5f;
      b.extents = (hi - lo) * 0.5f;
      break;
    }
  }
  return b;
}

}  // namespace mc
