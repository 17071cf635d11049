/*
 * Animates a goal marker from one looping phase until its reached callback returns true, then
 * switches the object off. Awake stores the rest position and scale that each frame's offsets
 * start from, so the bobbing and pulsing do not drift.
 */
#include "game/missions/GoalBeam.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"

namespace mc {

void GoalBeam::Awake() {
  if (arrow) arrowRest_ = arrow->transform().localPosition();
  if (ring) ringRest_ = ring->transform().localScale();
}

void GoalBeam::Update() {
  if (reached && reached()) {
    gameObject()->SetActive(false);
    return;
  }
  phase_ = std::fmod(phase_ + Time::deltaTime * bobsPerSecond, 1.f);
  const float wave = std::sin(2.f * std::numbers::pi_v<float> * phase_);
  if (arrow) {
    Transform& a = arrow->transform();
    a.SetLocalPosition(arrowRest_ + Vector3{0.f, bobHeight * wave, 0.f});
    a.SetLocalRotation(a.localRotation() * math::Euler(0.f, turnSpeed * Time::deltaTime, 0.f));
  }
  if (ring) {
    // The ring's width swings between 0.92 and 1.08 of its rest size; its height stays fixed.
    const float s = 1.f + 0.08f * wave;
    ring->transform().SetLocalScale({ringRest_.x * s, ringRest_.y, ringRest_.z * s});
  }
}

}  // namespace mc
