#pragma once
// One ring of a check-point course: tells the course what flies into it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/vehicles/CheckPointCourse.h"

namespace mc {

class CheckPoint : public Behaviour {
 public:
  Ref<CheckPointCourse> course;
  // The course's check point this ring stands for; its own object when not set.
  Ref<GameObject> point;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace mc
