#pragma once
// A coloured image; `fillAmount` shows a part of it (health bars, reload rings).
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace mc {

class Image : public Component {
 public:
  Color color = Color::White();
  float fillAmount = 1.f;
};

}  // namespace mc
