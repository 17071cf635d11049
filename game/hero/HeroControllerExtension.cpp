#include "game/hero/HeroControllerExtension.h"

#include <algorithm>

namespace mc {

void HeroControllerExtension::ApplyDamage(float damage) {
  healthLeft = std::max(0.f, healthLeft - damage);
  NormalizedHealthLeft(normalizeHealth());
}

void HeroControllerExtension::AddHealth(float amount) {
  healthLeft = std::min(totalHealth, healthLeft + amount);
  NormalizedHealthLeft(normalizeHealth());
}

void HeroControllerExtension::ShowWeaponary() {
  for (auto* w : {miniGun.get(), miniGun2.get(), rocketLauncher.get()})
    if (w) w->SetActive(true);
}

void HeroControllerExtension::SetFlyParticles(bool check) {
  for (auto& p : flyParticles)
    if (p) p->SetActive(check);
}

}  // namespace mc
