/*
 * Polls the enemy's hit count each late frame and swaps the body's colours and glow between the
 * values stored in Awake and a lit version of them.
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
    // A hit during a flash moves its end back, so rapid fire keeps the body lit.
    litUntil_ = Time::time + seconds;
    Light(true);
  } else if (litUntil_ > 0.0 && Time::time >= litUntil_) {
    litUntil_ = 0.0;
    Light(false);
  }
}

// No late frame would end the flash once this is disabled, so the stored look is put back here.
void HitFlash::OnDisable() {
  if (litUntil_ > 0.0) Light(false);
  litUntil_ = 0.0;
}

void HitFlash::Light(bool on) {
  for (const Part& p : parts_) {
    MeshRenderer* r = p.renderer.get();
    if (!r) continue;
    const Color& c = p.color;
    // Blending starts from the stored colour, so repeated hits never add up: a channel of 0.2 with
    // whiten 0.45 gives 0.56 every time.
    r->material.color = on ? Color{math::Lerp(c.r, 1.f, whiten), math::Lerp(c.g, 1.f, whiten),
                                   math::Lerp(c.b, 1.f, whiten), c.a}
                           : c;
    r->material.emission = on ? std::max(p.emission, glow) : p.emission;
  }
}

}  // namespace mc
