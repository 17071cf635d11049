/*
 * Gives the minimap its ground colours and lists each ground with its world while enabled.
 */
#include "engine/ui/MapGround.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace mc {

const Color* MapGround::ColorAt(float x, float z) const {
  // The larger axis distance makes the rings square: (30, -50) counts as 50.
  const float d = std::max(std::fabs(x), std::fabs(z));
  for (const Band& b : bands)
    if (d >= b.from && d < b.to) return &b.color;
  return nullptr;
}

std::vector<MapGround*> MapGround::live() {
  return World::exists() ? World::current().Live<MapGround>().Items() : std::vector<MapGround*>{};
}

void MapGround::OnEnable() {
  world().Live<MapGround>().Add(this, live_);
}

void MapGround::OnDisable() {
  live_.Leave();
}

}  // namespace mc
