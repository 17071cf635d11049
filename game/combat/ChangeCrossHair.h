#pragma once
// On the gameplay camera: tells, every physics step, whether an enemy lies under the centre of
// the screen. The first enemy layer (13) along the view sets the flag, the layers that hide it
// (10, 19, 26) clear it, and everything else is looked through.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Camera;

class ChangeCrossHair : public Behaviour {
 public:
  float DetectorLength = 20000.f;
  bool isEnemyDetected = false;
  // The camera of this object, found when it is created.
  Ref<Camera> myCamera;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace mc
