/*
 * Update runs a phase from 0 to 1, picks the lit side from it and hands both states to Show, which
 * records them and repaints the lamps.
 */
#include "game/vehicles/EmergencyLights.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace mc {

namespace {
void Light(const std::vector<Ref<MeshRenderer>>& lamps, Color c, bool lit) {
  const float k = lit ? 1.f : 0.45f;
  for (auto& lamp : lamps) {
    if (!lamp) continue;
    lamp->material.color = {c.r * k, c.g * k, c.b * k, 1.f};
    lamp->material.emission = lit ? 1.f : 0.08f;
  }
}
}  // namespace

void EmergencyLights::OnEnable() {
  phase_ = 0.f;
  Show(flashing, false);
}

void EmergencyLights::Update() {
  if (!flashing) {
    if (redLit_ || blueLit_) Show(false, false);
    return;
  }
  phase_ = std::fmod(phase_ + Time::deltaTime * std::max(0.1f, flashesPerSecond), 1.f);
  const bool red = phase_ < 0.5f;
  // Repaints only on a change; the second test also catches both sides dark, where phase 0.7 gives
  // red false, equal to blueLit_.
  if (red != redLit_ || red == blueLit_) Show(red, !red);
}

void EmergencyLights::Show(bool red, bool blue) {
  redLit_ = red;
  blueLit_ = blue;
  Light(redLamps, kRed, red);
  Light(blueLamps, kBlue, blue);
}

}  // namespace mc
