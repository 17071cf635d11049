/*
 * Adds up the clamped horizontal look input into a yaw angle and applies its negative, replacing
 * whatever pitch or roll the object had.
 */
#include "game/vehicles/screenRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/state/PlayerIntent.h"

namespace mc {

void screenRotation::LateUpdate() {
  float value = math::Clamp(PlayerIntent::Current().look.x, -1.f, 1.f);
  horizontalMovementValue = value;
  angleH += value * horizontalAimingSpeed * Time::deltaTime;
  transform().SetRotation(math::Euler(0.f, -angleH, 0.f));
}

}  // namespace mc
