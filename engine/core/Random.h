#pragma once
// The game's one seedable random generator. Same seed, same sequence, on every platform.
#include <cstdint>

#include "engine/core/Math.h"

namespace mc {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Whole number in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [min, maxInclusive].
  static float Range(float min, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();

 private:
  static std::uint64_t Next();
};

}  // namespace mc
