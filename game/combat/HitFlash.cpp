/*
 * Each late frame compares the enemy's hit count with the last one seen and restarts the flash
 * timer on a change. Light always blends from the colours stored in Awake, so overlapping flashes
 * do not build up.
 */
#include "game/combat/HitFlash.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/EnemyDamage.h"

namespace mc {

void HitFlash::Awake() {
  health_ = GetComponent<EnemyDamage>();
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
    if (!r->material.unlit) parts_.push_back({r, r->material.color, r->material.emission});
}

void HitFlash::LateUpdate() {
  const int hits = health_ ? health_->hitCount : 0;
  if (hits != seenHits_) {
    seenHits_ = hits;
    litUntil_ = Time::time + seconds;
  }
  if (litUntil_ <= 0.0) return;
  const double left = litUntil_ - Time::time;
  if (left <= 0.0 || seconds <= 0.f) {
    litUntil_ = 0.0;
    Light(0.f);
    return;
  }
  // With seconds at 0.12 and 0.03 s left, the strength is 0.25.
  Light(static_cast<float>(left / seconds));
}

void HitFlash::OnDisable() {
  // A flash cut short by disabling would otherwise leave the parts tinted.
  if (litUntil_ > 0.0) Light(0.f);
  litUntil_ = 0.0;
}

void HitFlash::Light(float strength) {
  strength_ = strength;
  const float white = whiten * strength;
  for (const Part& p : parts_) {
    MeshRenderer* r = p.renderer.get();
    if (!r) continue;
    const Color& c = p.color;
    r->material.color = {math::Lerp(c.r, 1.f, white), math::Lerp(c.g, 1.f, white),
                         math::Lerp(c.b, 1.f, white), c.a};
    r->material.emission = std::max(p.emission, glow * strength);
  }
}

}  // namespace mc
