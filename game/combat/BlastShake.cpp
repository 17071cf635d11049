/*
 * Shakes the main camera once, when the blast object starts, by an amount that falls with
 * distance; a shake already running is replaced only by a stronger one.
 */
#include "game/combat/BlastShake.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/hero/ShakeCamera.h"

namespace mc {

float BlastShake::ShakeAt(float distance) const {
  if (reach <= 0.f || distance >= reach) return 0.f;
  // Squaring makes the fall steep: at 22.5 of 45 metres t is 0.5, and 0.35 drops to 0.0875.
  const float t = 1.f - distance / reach;
  return strength * t * t;
}

void BlastShake::Start() {
  Camera* camera = Camera::main();
  auto* shake = camera ? camera->GetComponent<ShakeCamera>() : nullptr;
  if (!shake) return;
  const float amount =
      ShakeAt(math::Distance(camera->transform().position(), transform().position()));
  // A weaker shake already running (the guns' tremble) gives way; a stronger one goes on.
  if (amount <= 0.f || (shake->isShakeRunning && amount <= shake->shakeIntensity)) return;
  if (shake->isShakeRunning) {
    shake->StopRoutine(ShakeCamera::kProcessShake);
    shake->isShakeRunning = false;
  }
  shake->shakeIntensity = amount;
  shake->DoShake();
}

}  // namespace mc
