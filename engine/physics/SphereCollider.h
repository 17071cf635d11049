/*
 * Describes a spherical collider by a centre and a radius.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace mc {

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const Vector3& c);
  void SetRadius(float r);

  detail::ShapeDesc Describe() const override;

 private:
  Vector3 center_{0.f};
  // Half a unit, so a new sphere is one unit across before any scaling.
  float radius_ = 0.5f;
};

}  // namespace mc
