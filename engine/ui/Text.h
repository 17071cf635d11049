#pragma once
// A text label.
//
// Links are written in the text as <link="https://example.com/page">words</link>: the words are
// drawn in `linkColor`, underlined, and a TextLinks component on the same object makes them
// pressable.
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

// What happens to text that does not fit its rectangle.
enum class TextFit {
  Overflow,  // drawn at fontSize, running past the rectangle
  Shrink,    // drawn smaller, down to minFontSize; what still does not fit ends in "…"
};

class Text : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 24.f;  // layout units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Wraps at the width of the rect; off, long lines run past it (or shrink, with fit).
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1.f;
  TextFit fit = TextFit::Overflow;
  float minFontSize = 12.f;  // layout units
  Color linkColor{0.45f, 0.78f, 1.f, 1.f};
  // Labels let pointers through to the control they sit on.
  bool raycastTarget = false;
};

}  // namespace mc
