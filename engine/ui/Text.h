#pragma once
// A text label.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace mc {

// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// clang-format on

class Text : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 24.f;  // layout units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Wraps at the width of the rect; off, long lines run past it.
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1.f;
  // Labels let pointers through to the control they sit on.
  bool raycastTarget = false;
};

}  // namespace mc
