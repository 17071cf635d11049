#pragma once
// Sits on a "WaterTrigger" volume and tells the robot where the drawn water surface is and how
// deep the basin under it goes, so that a swimming robot floats with its shoulders at the
// waterline whichever way it came in.
#include "engine/core/Component.h"

namespace mc {

class WaterVolume : public Component {
 public:
  float surfaceHeight = 0.f;  // world height of the drawn surface
  float depth = 3.f;          // from the surface down to the basin floor
};

}  // namespace mc
