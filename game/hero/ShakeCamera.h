#pragma once
// Shakes the camera it sits on for a short, decaying moment (landing dust, minigun fire).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace mc {

class ShakeCamera : public Behaviour {
 public:
  bool shakePosition = true;
  bool shakeRotation = true;
  // Starting amplitude, set by the caller before DoShake, and the amplitude lost per frame.
  float shakeIntensity = 0.5f;
  float shakeDecay = 0.02f;
  bool isShakeRunning = false;

  // The running shake, stopped by name when a stronger one takes over.
  static constexpr RoutineId kProcessShake{"ProcessShake"};
  void DoShake();

  // The offset from the captured pose written this frame (a camera rig adds it to its own pose).
  const Vector3& positionOffset() const { return positionOffset_; }
  const Vector4& rotationOffset() const { return rotationOffset_; }
  // Frames the last (or running) shake has moved the camera.
  int framesShaken() const { return framesShaken_; }
  // The running shake's amplitude (0 when still): `shakeIntensity` at the start, a quarter of it
  // with the player's reduced camera shake, less `shakeDecay` each frame.
  float amplitude() const { return amplitude_; }

 private:
  Routine ProcessShake();

  Vector3 originPosition_{0.f};
  Quaternion originRotation_{1, 0, 0, 0};
  Vector3 positionOffset_{0.f};
  Vector4 rotationOffset_{0.f};
  int framesShaken_ = 0;
  float amplitude_ = 0.f;
};

}  // namespace mc
