#pragma once
// Game time, updated by the frame loop. Game code reads these fields and sets timeScale.
#include <cstdint>

namespace mc {

struct Time {
  // Scaled seconds of the current frame (the fixed step inside FixedUpdate).
  static inline float deltaTime = 0.f;
  static inline float unscaledDeltaTime = 0.f;
  static inline float fixedDeltaTime = 0.02f;
  // 1 in normal play; 0.3 slow motion and 0.00001 pause are ordinary values. Never negative.
  static inline float timeScale = 1.f;
  // A long frame (a hitch, a debugger stop) counts as at most this much time.
  static inline float maximumDeltaTime = 1.f / 3.f;
  // Scaled time at the start of the frame, and since the active scene was loaded.
  static inline double time = 0.0;
  static inline double unscaledTime = 0.0;
  static inline double timeSinceLevelLoad = 0.0;
  static inline double fixedTime = 0.0;
  static inline std::uint64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;

  static void Reset();
};

}  // namespace mc
