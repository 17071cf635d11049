#pragma once
// The game's side of the hero: health, weapons shown, fly jets and the animation callbacks.
// (Interface in place; the full extension follows.)
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace mc {

class HeroControllerExtension : public Behaviour {
 public:
  using NormalizedHealth = Delegate<void(float value)>;
  using PickedUpPerson = Delegate<void()>;
  using SwitchPerson = Delegate<void()>;
  using LandingEffect = Delegate<void()>;
  static inline Event<NormalizedHealth> NormalizedHealthLeft;
  static inline Event<PickedUpPerson> HasPickedUpPerson;
  static inline Event<SwitchPerson> SwitchPersons;
  static inline Event<LandingEffect> OnLandingEffect;

  float healthLeft = 100.f;
  float totalHealth = 100.f;
  Ref<GameObject> miniGun, miniGun2, rocketLauncher;
  std::vector<Ref<GameObject>> flyParticles;

  void ApplyDamage(float damage);
  void AddHealth(float amount);
  float normalizeHealth() const { return totalHealth > 0.f ? healthLeft / totalHealth : 0.f; }
  void ShowWeaponary();
  void SetFlyParticles(bool check);
};

}  // namespace mc
