#pragma once
// An enemy that takes a hit lights up for a moment: every lit part of its body turns towards
// white and glows (past white, into the bloom), then fades back to its own colours over
// `seconds`, so each bullet that lands shows on it as a pulse. It watches the enemy's hit count,
// whoever dealt the hit.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace mc {

class EnemyDamage;
class MeshRenderer;

class HitFlash : public Behaviour {
 public:
  // How far each part's colour goes towards white, its glow, and for how long.
  float whiten = 0.45f;
  float glow = 0.5f;
  float seconds = 0.12f;

  bool lit() const { return litUntil_ > 0.0; }
  // How lit it is now: 1 at the hit, falling to 0 as the flash ends.
  float strength() const { return strength_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Light(float strength);

  Ref<EnemyDamage> health_;
  struct Part {
    Ref<MeshRenderer> renderer;
    Color color;
    float emission;
  };
  std::vector<Part> parts_;
  int seenHits_ = 0;
  double litUntil_ = 0.0;
  float strength_ = 0.f;
};

}  // namespace mc
