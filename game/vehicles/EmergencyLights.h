#pragma once
// The light bar of a police car, an ambulance or a fire engine: while flashing, its red and its
// blue lamps take turns; switched off they stay dim. Traffic drives with the lights off; a
// mission's emergency run switches them on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace mc {

class MeshRenderer;

class EmergencyLights : public Behaviour {
 public:
  std::vector<Ref<MeshRenderer>> redLamps, blueLamps;
  bool flashing = false;
  float flashesPerSecond = 2.5f;

  // Which side is lit now (false when not flashing).
  bool redLit() const { return redLit_; }
  bool blueLit() const { return blueLit_; }

  static constexpr Color kRed{1.f, 0.12f, 0.1f, 1.f};
  static constexpr Color kBlue{0.15f, 0.35f, 1.f, 1.f};

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(bool red, bool blue);
  float phase_ = 0.f;
  bool redLit_ = false, blueLit_ = false;
};

}  // namespace mc
