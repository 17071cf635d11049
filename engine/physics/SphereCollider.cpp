/*
 * Keeps a sphere's centre and radius, calling ShapeChanged() after a setter has written its field;
 * Describe() packs both into a ShapeDesc.
 */
#include "engine/physics/SphereCollider.h"

namespace mc {

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

detail::ShapeDesc SphereCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

}  // namespace mc
