#pragma once
// The game's side of the hero: health and its report (what a hit destroys is RobotHealth's), the
// weapons shown on the body, the fly jets, and the calls the robot's animations make at marked
// points (pick-up, landing dust).
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "game/hero/RobotHealth.h"

namespace mc {

class AudioSource;

class HeroControllerExtension : public Behaviour, public AnimationEventReceiver {
 public:
  using NormalizedHealth = Delegate<void(float value)>;
  using PickedUpPerson = Delegate<void()>;
  using SwitchPerson = Delegate<void()>;
  using LandingEffect = Delegate<void()>;
  static inline WorldEvent<NormalizedHealth> NormalizedHealthLeft;
  static inline WorldEvent<PickedUpPerson> HasPickedUpPerson;
  static inline WorldEvent<SwitchPerson> SwitchPersons;
  static inline WorldEvent<LandingEffect> OnLandingEffect;

  float healthLeft = 100.f;
  float totalHealth = 100.f;
  Ref<GameObject> miniGun, miniGun2, rocketLauncher;
  std::vector<Ref<GameObject>> flyParticles;
  Ref<AudioSource> metalSound;

  HeroControllerExtension();

  void ApplyDamage(float damage);
  void AddHealth(float amount);
  float normalizeHealth() const { return totalHealth > 0.f ? healthLeft / totalHealth : 0.f; }
  void ShowWeaponary();
  void SetFlyParticles(bool check);

  // Called from the animation clips.
  void pickupAnimHandler();
  void HasPickedUp();
  void SwitchPersonInHand();
  void HandleLandingEffect();

  void OnEnable() override;
  // Whether a hit has destroyed the robot.
  const RobotHealth& robotHealth() const { return robotHealth_; }

 private:
  RobotHealth robotHealth_;
};

}  // namespace mc
