/*
 * Lists enabled lights with their world and picks the brightest as the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"

namespace mc {

void Light::OnEnable() {
  world().Live<Light>().Add(this, live_);
}
void Light::OnDisable() {
  live_.Leave();
}

Light* Light::sun() {
  if (!World::exists()) return nullptr;
  Light* best = nullptr;
  World::current().Live<Light>().ForEach([&](Light* l) {
    // Strictly greater, so the earlier of two equal lights wins.
    if (!best || l->intensity > best->intensity) best = l;
  });
  return best;
}

}  // namespace mc
