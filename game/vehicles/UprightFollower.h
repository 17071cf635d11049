#pragma once
// A marker that stays with an object, upright: the object's position plus an offset in its
// heading's frame, and its heading alone (no pitch, no roll). Where the flying car appears
// beside the flying robot, and where the robot stands when it leaves the car.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class UprightFollower : public Behaviour {
 public:
  Ref<GameObject> target;
  // Without a target (or while it is switched off), the active object with this tag, if any.
  std::string targetTag;
  Vector3 offset{0.f};

  // Moves the marker to where it belongs now.
  void Follow();
  void LateUpdate() override { Follow(); }
};

}  // namespace mc
