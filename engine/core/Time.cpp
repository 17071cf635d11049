/*
 * Restores the static clock fields to the header's initial values, repeated here by hand, so
 * change both together.
 */
#include "engine/core/Time.h"

namespace mc {

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0.f;
  fixedDeltaTime = 0.02f;
  timeScale = 1.f;
  maximumDeltaTime = 1.f / 3.f;
  time = unscaledTime = timeSinceLevelLoad = fixedTime = 0.0;
  frameCount = 0;
  inFixedTimeStep = false;
}

}  // namespace mc
