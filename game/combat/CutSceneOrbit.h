#pragma once
// A cut-scene camera's slow flight round a point: it circles at a radius and height, turning at
// a steady rate, and always looks at the point (a little above it).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace mc {

class CutSceneOrbit : public Behaviour {
 public:
  Vector3 centre{0.f};
  float radius = 45.f;
  float height = 22.f;
  float lookHeight = 2.f;
  float degreesPerSecond = 9.f;
  float startAngle = 200.f;  // degrees from north, clockwise seen from above

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Place();
  float angle_ = 0.f;
};

}  // namespace mc
