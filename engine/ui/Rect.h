#pragma once
// An axis-aligned rectangle in screen pixels, origin bottom left, y up.
#include "engine/core/Math.h"

namespace mc {

struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  // The point at normalized coordinates (0,0 bottom left .. 1,1 top right).
  Vector2 At(Vector2 t) const { return {x + width * t.x, y + height * t.y}; }
  static Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

}  // namespace mc
