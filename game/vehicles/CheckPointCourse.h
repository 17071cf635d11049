#pragma once
// A course of check points for the flying car: rings shown one at a time, in order, each passed
// when the car flies through it; a bar counts them, and passing the last one raises the event
// that completes the level.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

class Collider;

class CheckPointCourse : public Behaviour {
 public:
  using AllCheckPointsPassed = Delegate<void()>;
  static inline WorldEvent<AllCheckPointsPassed> OnAllCheckPointsPassed;

  // The rings, in the order they are to be passed; the first is shown by whoever starts the
  // course (the level's tutorial, or the level's start).
  std::vector<Ref<GameObject>> checkPoints;
  // Only this body passes a check point.
  Ref<GameObject> vehicle;
  Ref<GameObject> checkPointBar;
  Ref<Text> barText;
  Ref<Image> barFill;

  int passed() const { return passed_; }
  int count() const { return static_cast<int>(checkPoints.size()); }
  // The ring to fly through next, or null once all are passed.
  GameObject* next() const;

  // A collider entered check point `point`.
  void Entered(GameObject* point, Collider* other);
  void Start() override { ShowProgress(); }

 private:
  void ShowProgress();
  int passed_ = 0;
};

}  // namespace mc
