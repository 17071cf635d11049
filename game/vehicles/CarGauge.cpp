/*
 * Rewrites the HUD line each frame from the body's world height less groundBelow, never below 0,
 * and its full speed, climbing included, where 10 m/s reads 36 km/h.
 */
#include "game/vehicles/CarGauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"

namespace mc {

void CarGauge::Update() {
  if (!text || !body) return;
  int height = static_cast<int>(std::lround(std::max(0.f, body->position().y - groundBelow)));
  int speed = static_cast<int>(std::lround(glm::length(body->velocity()) * 3.6f));
  text->text = "ALT " + std::to_string(height) + " m    " + std::to_string(speed) + " km/h";
}

}  // namespace mc
