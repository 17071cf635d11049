#pragma once
// The camera of a staged scene. While its object is shown it draws over the gameplay camera,
// moves from shot to shot (each a place, a point to look at or an object to follow, and the
// seconds to get there) and frames the picture with the letterbox bars.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Ease.h"
#include "engine/motion/Sequence.h"

namespace mc {

class CutSceneCamera : public Behaviour {
 public:
  struct Shot {
    Vector3 position{0.f};
    Vector3 lookAt{0.f, 0.f, 1.f};
    float seconds = 0.f;     // from the shot before; the first shot is where the camera starts
    Ref<GameObject> follow;  // looked at (1 m over its origin) in place of `lookAt`
  };
  std::vector<Shot> shots;      // scene
  Ease ease = Ease::InOutSine;  // between two shots
  Ref<GameObject> letterbox;    // scene: shown with the camera

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The shot the camera is moving to (or holds, after the last).
  int currentShot() const { return shot_; }

 private:
  Vector3 LookPoint(int shot) const;

  Sequence moves_;
  int shot_ = 0;
  float blend_ = 1.f;  // from the shot before to the current one
};

}  // namespace mc
