/*
 * Computes how much each sample of a blend space counts for an input, limiting each weight by
 * every other distinct point and then scaling the sum to 1.
 */
#include "engine/anim/BlendSpace.h"

#include <algorithm>

namespace mc {

void BlendSpace::Weights(const Vector2& input, std::vector<float>& out) const {
  const std::size_t n = points.size();
  out.assign(n, 0.f);
  if (n == 0) return;
  if (n == 1) {
    out[0] = 1.f;
    return;
  }
  float total = 0.f;
  for (std::size_t i = 0; i < n; ++i) {
    float w = 1.f;
    Vector2 fromI = input - points[i];
    for (std::size_t j = 0; j < n && w > 0.f; ++j) {
      if (j == i) continue;
      Vector2 edge = points[j] - points[i];
      float len2 = glm::dot(edge, edge);
      if (len2 < 1e-12f) continue;  // duplicate points share the band
      // With points at 0 and 2 and input 0.5, the first gets 1 - 0.5 * 2 / 4 = 0.75 and the second
      // 0.25.
      w = std::min(w, 1.f - glm::dot(fromI, edge) / len2);
    }
    out[i] = std::max(w, 0.f);
    total += out[i];
  }
  // Also keeps the division away from a near-zero total.
  if (total > 1e-6f) {
    for (float& w : out) w /= total;
    return;
  }
  // Outside every band (cannot happen for convex layouts, but stay safe): nearest sample.
  std::size_t best = 0;
  float bestD = 1e30f;
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 d = input - points[i];
    if (glm::dot(d, d) < bestD) bestD = glm::dot(d, d), best = i;
  }
  out[best] = 1.f;
}

}  // namespace mc
