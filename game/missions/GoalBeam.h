#pragma once
// The mark of a goal in the world, seen from across the city: a tall beam of light, a ring on
// the ground and an arrow that bobs and turns over the spot. It goes out once its goal is
// reached.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class GoalBeam : public Behaviour {
 public:
  Ref<GameObject> arrow;    // scene: bobs and turns
  Ref<GameObject> ring;     // scene: breathes
  float bobHeight = 0.45f;  // metres up and down
  float bobsPerSecond = 0.7f;
  float turnSpeed = 90.f;         // degrees per second
  std::function<bool()> reached;  // scene: the goal's volume has fired

  void Awake() override;
  void Update() override;

 private:
  Vector3 arrowRest_{0.f};
  Vector3 ringRest_{1.f};
  float phase_ = 0.f;
};

}  // namespace mc
