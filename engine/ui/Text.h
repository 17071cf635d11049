#pragma once
// A text label.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace mc {

class Text : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 24.f;
};

}  // namespace mc
