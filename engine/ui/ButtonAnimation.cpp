/*
 * Scales the object relative to the size it had when enabled, which OnDisable puts back.
 */
#include "engine/ui/ButtonAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace mc {

void ButtonAnimation::OnEnable() {
  baseScale_ = transform().localScale();
  phase_ = 0.f;
}

void ButtonAnimation::OnDisable() {
  transform().SetLocalScale(baseScale_);
}

void ButtonAnimation::Update() {
  float dt = Time::unscaledDeltaTime;
  if (mode == Mode::Pulse) {
    phase_ = std::fmod(phase_ + dt * frequency, 1.f);
    // Phase 0 gives 1 and phase 0.5 the peak, 1 + amplitude, so 1.08 by default.
    float k = 1.f + amplitude * 0.5f * (1.f - std::cos(phase_ * 6.2831853f));
    transform().SetLocalScale(baseScale_ * k);
    return;
  }
  Button* b = GetComponent<Button>();
  float target = b && b->pressed() ? pressedScale : 1.f;
  float now = baseScale_.x != 0.f ? transform().localScale().x / baseScale_.x : 1.f;
  // At speed 12 a 1/60 s frame closes 0.2 of the gap; the clamp keeps frames over 1/12 s from
  // overshooting.
  now += (target - now) * math::Clamp01(dt * speed);
  transform().SetLocalScale(baseScale_ * now);
}

}  // namespace mc
