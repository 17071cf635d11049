#pragma once
#include "engine/physics/Collider.h"

namespace mc {

// A capsule along one local axis; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void SetCenter(const Vector3& c);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

  detail::ShapeDesc Describe() const override;

 private:
  Vector3 center_{0.f};
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace mc
