/*
 * A box shape in local space, one unit wide and centred by default; changes go through setters
 * that announce them.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace mc {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  const Vector3& size() const { return size_; }
  void SetCenter(const Vector3& c);
  void SetSize(const Vector3& s);

  detail::ShapeDesc Describe() const override;

 private:
  Vector3 center_{0.f};
  Vector3 size_{1.f};
};

}  // namespace mc
