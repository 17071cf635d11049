#pragma once
// An enemy that takes a hit lights up for a moment: every lit part of its body glows, so each
// bullet that lands shows on it. It watches the enemy's hit count, whoever dealt the hit.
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
  float seconds = 0.06f;

  bool lit() const { return litUntil_ > 0.0; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Light(bool on);

  Ref<EnemyDamage> health_;
  struct Part {
    Ref<MeshRenderer> renderer;
    Color color;
    float emission;
  };
  std::vector<Part> parts_;
  int seenHits_ = 0;
  double litUntil_ = 0.0;
};

}  // namespace mc
