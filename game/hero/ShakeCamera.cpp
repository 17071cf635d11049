#include "game/hero/ShakeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/state/AccessibilityOptions.h"

namespace mc {

void ShakeCamera::DoShake() {
  originPosition_ = transform().position();
  originRotation_ = transform().rotation();
  StartRoutine(kProcessShake, ProcessShake());
}

Routine ShakeCamera::ProcessShake() {
  if (isShakeRunning) co_return;  // the running shake goes on around the new pose
  isShakeRunning = true;
  framesShaken_ = 0;
  // A player who asked for less camera shake gets a smaller and shorter one.
  float a = shakeIntensity * AccessibilityOptions::Stored().cameraShakeScale();
  // A small tolerance keeps float rounding from adding a frame (0.5 / 0.02 is 25 frames).
  const float done = shakeDecay * 1e-3f;
  while (a > done) {
    amplitude_ = a;
    if (shakePosition) {
      positionOffset_ = Random::insideUnitSphere() * a;
      transform().SetPosition(originPosition_ + positionOffset_);
    }
    if (shakeRotation) {
      const Quaternion& q = originRotation_;
      rotationOffset_ = Vector4{Random::Range(-a, a), Random::Range(-a, a), Random::Range(-a, a),
                                Random::Range(-a, a)} *
                        0.2f;
      transform().SetRotation(
          glm::normalize(Quaternion(q.w + rotationOffset_.w, q.x + rotationOffset_.x,
                                    q.y + rotationOffset_.y, q.z + rotationOffset_.z)));
    }
    ++framesShaken_;
    a -= shakeDecay;
    co_await NextFrame();
  }
  amplitude_ = 0.f;
  isShakeRunning = false;
}

}  // namespace mc
