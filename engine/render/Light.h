#pragma once
// The sun: a directional light shining along its object's +Z.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace mc {

class Light : public Component {
 public:
  Color color{1.f, 0.96f, 0.88f, 1.f};
  float intensity = 1.f;
  bool shadows = true;
  float shadowStrength = 0.7f;

  // The light the renderer uses: the brightest live one.
  static Light* sun();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LiveList<Light>::Slot live_;
};

}  // namespace mc
