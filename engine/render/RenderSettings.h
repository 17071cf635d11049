#pragma once
// Scene-wide look: ambient light, fog and the sky gradient. Scene builders set these.
#include "engine/core/Color.h"

namespace mc {

struct RenderSettings {
  static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1.f};
  static inline bool fog = true;
  static inline Color fogColor{0.68f, 0.76f, 0.86f, 1.f};
  // Linear fog between these distances from the camera.
  static inline float fogStartDistance = 60.f;
  static inline float fogEndDistance = 420.f;
  static inline Color skyTopColor{0.23f, 0.45f, 0.78f, 1.f};
  static inline Color skyHorizonColor{0.72f, 0.8f, 0.9f, 1.f};
  static inline Color skyGroundColor{0.36f, 0.38f, 0.4f, 1.f};
  // Shadow map coverage around the camera, in metres.
  static inline float shadowDistance = 80.f;
  // The glow of lights, flashes and sparks on screen (a quality choice: it costs a few small
  // passes; the tone mapping stays either way).
  static inline bool bloom = true;
  static void Reset() {
    ambientLight = {0.42f, 0.45f, 0.52f, 1.f};
    fog = true;
    fogColor = {0.68f, 0.76f, 0.86f, 1.f};
    fogStartDistance = 60.f;
    fogEndDistance = 420.f;
    skyTopColor = {0.23f, 0.45f, 0.78f, 1.f};
    skyHorizonColor = {0.72f, 0.8f, 0.9f, 1.f};
    skyGroundColor = {0.36f, 0.38f, 0.4f, 1.f};
    shadowDistance = 80.f;
    bloom = true;
  }
};

}  // namespace mc
