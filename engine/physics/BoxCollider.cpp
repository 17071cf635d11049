/*
 * Stores a box's centre and size and reports each change through ShapeChanged; Describe copies
 * both, unscaled, into a ShapeDesc.
 */
#include "engine/physics/BoxCollider.h"

namespace mc {

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}

detail::ShapeDesc BoxCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

}  // namespace mc
