#pragma once
// A coloured image; `fillAmount` shows a part of it (health bars, reload rings).
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace mc {

class Image : public Component {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Sprites are drawn procedurally: a solid rectangle, a rounded one, or a circle.
  enum class Shape { Solid, Rounded, Circle };

  Color color = Color::White();
  float fillAmount = 1.f;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 starts at the top, clockwise; 1 counter-clockwise.
  int fillOrigin = 0;
  Shape shape = Shape::Solid;
  float cornerRadius = 12.f;  // layout units, for Rounded
  // Blocks pointers from reaching what lies under it.
  bool raycastTarget = true;
};

}  // namespace mc
