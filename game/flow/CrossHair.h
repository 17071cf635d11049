#pragma once
// The HUD's cross-hair: it sits over the point the played robot's guns aim at, in green, or in
// red while a gun's line is on an enemy (the guns switch the two); it tightens while an enemy
// lies under the centre of the view, and pulses with a hit marker each time a shot lands (a
// bigger one for a kill).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class ChangeCrossHair;

class CrossHair : public Behaviour {
 public:
  // Scene: the two colours of the sight, the hit marker, and the brackets that close in.
  Ref<GameObject> green, red, hitMarker, brackets;
  // The camera's detector of an enemy under the centre of the view.
  Ref<ChangeCrossHair> detector;
  // Follows this point of the world (the robot's aim); the screen centre without one.
  Ref<GameObject> aimPoint;
  float hitMarkerSeconds = 0.12f;
  float pulseScale = 1.3f;

  // A shot landed (a kill when `kill`).
  void Pulse(bool kill);
  float scale() const { return scale_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float scale_ = 1.f;
  double markerUntil_ = 0.0;
};

}  // namespace mc
