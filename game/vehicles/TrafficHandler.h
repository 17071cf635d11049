#pragma once
// One per gameplay scene: takes the traffic and the pedestrians out of levels they would get in
// the way of. The civilians of the downtown shoot-out go at once; the cars of a level go five
// seconds after it starts, under the loading screen.
//
// The car list keeps a fixed order (content/city/citylife.json documents which car is which),
// so that the indices below mean the same cars every run:
//   level 0 and 9: cars 2 to the last; level 2: cars 0 and 1; level 4: car 3;
//   level 6: cars 2, 3 and 4; level 16: car 2; other levels keep them all.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class TrafficHandler : public Behaviour {
 public:
  std::vector<Ref<GameObject>> trafficCars;
  std::vector<Ref<GameObject>> civilians;

  // The level whose civilians are all removed.
  static constexpr int kLevelWithoutCivilians = 10;
  static constexpr float kDelay = 5.f;
  // The car indices a level removes; `last` stands for the last car of the list.
  static std::vector<int> CarsRemovedOn(int level, int carCount);

 protected:
  void Awake() override;

 private:
  Routine HandleTrafficCars();
};

}  // namespace mc
