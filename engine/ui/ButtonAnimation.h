#pragma once
// Draws the eye to a control: a steady pulse, or a squeeze while its button is held.
// Runs on unscaled time, so it keeps moving under the pause dialog.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace mc {

class ButtonAnimation : public Behaviour {
 public:
  enum class Mode { Pulse, ScaleOnPress };

  Mode mode = Mode::Pulse;
  float amplitude = 0.08f;    // Pulse: fraction of the size added at the peak
  float frequency = 1.2f;     // Pulse: cycles per second
  float pressedScale = 0.9f;  // ScaleOnPress: size while held
  float speed = 12.f;         // ScaleOnPress: how fast it follows

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Vector3 baseScale_{1.f};
  float phase_ = 0.f;
};

}  // namespace mc
