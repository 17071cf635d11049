/*
 * Keeps a capsule's measurements and announces each change through ShapeChanged, while Describe
 * hands them out unscaled.
 */
#include "engine/physics/CapsuleCollider.h"

namespace mc {

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // An axis outside 0 to 2 falls back to 1, the y axis.
  direction_ = axis < 0 || axis > 2 ? 1 : axis;
  ShapeChanged();
}

detail::ShapeDesc CapsuleCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

}  // namespace mc
