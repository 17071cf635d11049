/*
 * Keeps the robot's health and passes changes on as a share of the total, and turns calls from the
 * animation clips into world events or hero calls. Damage and healing both end in
 * NormalizedHealthLeft, so listeners see 0 to 1 and not raw points.
 */
#include "game/hero/HeroControllerExtension.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/HeroCtrl.h"
#include "game/state/GameConstants.h"

namespace mc {

HeroControllerExtension::HeroControllerExtension() {
  AddAnimationEvent("pickupAnimHandler", [this] { pickupAnimHandler(); });
  AddAnimationEvent("HasPickedUp", [this] { HasPickedUp(); });
  AddAnimationEvent("SwitchPersonInHand", [this] { SwitchPersonInHand(); });
  AddAnimationEvent("HandleLandingEffect", [this] { HandleLandingEffect(); });
}

// Every enabling doubles both values (the robot comes back from the flying car this way), so
// the bar stays where it was.
void HeroControllerExtension::OnEnable() {
  // For example 60 of 100 becomes 120 of 200: still 0.6, but a hit of 20 now takes a tenth of the
  // bar instead of a fifth.
  healthLeft *= 2.f;
  totalHealth *= 2.f;
}

void HeroControllerExtension::ApplyDamage(float damage) {
  // Hits after the level has ended change nothing, so a finished level cannot still destroy the
  // robot.
  if (GameConstants::levelComplete || GameConstants::levelFailed) return;
  healthLeft = std::max(healthLeft - damage, 0.f);
  // RobotHealth takes in the hit before the event goes out, so listeners that ask robotHealth()
  // find it up to date.
  robotHealth_.HealthAfterHit(normalizeHealth());
  NormalizedHealthLeft(normalizeHealth());
  if (metalSound) metalSound->Play();
}

void HeroControllerExtension::AddHealth(float amount) {
  healthLeft = std::min(healthLeft + amount, totalHealth);
  NormalizedHealthLeft(normalizeHealth());
}

void HeroControllerExtension::ShowWeaponary() {
  for (auto* w : {miniGun.get(), miniGun2.get(), rocketLauncher.get()})
    if (w) w->SetActive(true);
}

void HeroControllerExtension::SetFlyParticles(bool check) {
  for (auto& p : flyParticles) {
    if (!p) continue;
    // Activated before Play, since a particle system on an inactive object does not run.
    p->SetActive(check);
    if (auto* ps = p->GetComponent<ParticleSystem>(); ps && check) ps->Play();
  }
}

void HeroControllerExtension::pickupAnimHandler() {
  if (auto* hero = GetComponent<HeroCtrl>()) {
    hero->SetPickUpAnimValue(false);
    hero->ChangeAnimator();
  }
}

void HeroControllerExtension::HasPickedUp() {
  HasPickedUpPerson();
}
void HeroControllerExtension::SwitchPersonInHand() {
  SwitchPersons();
}
void HeroControllerExtension::HandleLandingEffect() {
  OnLandingEffect();
}

}  // namespace mc
