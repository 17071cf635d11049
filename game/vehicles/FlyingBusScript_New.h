#pragma once
// A simpler way of flying a vehicle from on-screen controls: a constant push along the vehicle's
// forward axis that its slider raises, and an upward push while "up" is held. Its operations are
// bound straight to its own buttons and slider; nothing else calls it.
#include "engine/core/Behaviour.h"

namespace mc {

class Slider;

class FlyingBusScript_New : public Behaviour {
 public:
  bool isRight = false, isLeft = false, isUp = false, isDown = false;
  bool isForward = false, isBackward = false;
  bool isOnGround = false;
  float forwardForce_value = 0.f;
  float upWardForce_value = 0.f;
  // Side push setting; no operation uses it.
  float LRForce_value = 0.f;
  // How strongly the slider raises the forward push.
  float multiplyingValue_ForwardForce = 0.f;

  void fwdPressed() { isForward = true; }
  void fwdReleased() { isForward = false; }
  void bwdPressed() { isBackward = true; }
  void bwdReleased() { isBackward = false; }
  void lftPressed() { isLeft = true; }
  void lftReleased() { isLeft = false; }
  void rightPressed() { isRight = true; }
  void rightReleased() { isRight = false; }
  void upPressed() { isUp = true; }
  void upReleased() { isUp = false; }
  void dwnPressed() { isDown = true; }
  void dwnReleased() { isDown = false; }
  // Every change of the slider adds to the forward push; nothing lowers it.
  void valueChanged(Slider* st);

  void Update() override;
};

}  // namespace mc
