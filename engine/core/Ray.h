#pragma once
// A half-line from `origin` along the unit vector `direction`.
#include "engine/core/Math.h"

namespace mc {

struct Ray {
  Vector3 origin{0.f};
  Vector3 direction{0.f, 0.f, 1.f};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace mc
