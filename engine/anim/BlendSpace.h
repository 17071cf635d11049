#pragma once
// Blending of samples placed over one or two parameters (a blend tree's layout). Weights use
// gradient bands: exact at each sample, linear between neighbours, never negative, sum 1.
#include <vector>

#include "engine/core/Math.h"

namespace mc {

class BlendSpace {
 public:
  // Indices of the controller parameters read (empty: one sample, always weight 1).
  std::vector<int> parameters;
  std::vector<Vector2> points;

  // Weight of each point for `input` (the parameter values, y = 0 for one parameter).
  void Weights(const Vector2& input, std::vector<float>& out) const;
};

}  // namespace mc
