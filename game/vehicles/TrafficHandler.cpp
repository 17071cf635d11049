#include "game/vehicles/TrafficHandler.h"

#include "game/state/GameConstants.h"

namespace mc {

namespace {
constexpr RoutineId kHandleTrafficCars{"HandleTrafficCars"};
}  // namespace

std::vector<int> TrafficHandler::CarsRemovedOn(int level, int carCount) {
  std::vector<int> cars;
  auto fromTo = [&](int first) {
    for (int i = first; i < carCount; ++i) cars.push_back(i);
  };
  switch (level) {
    case 0:
    case 9:
      fromTo(2);
      break;
    case 2:
      cars = {0, 1};
      break;
    case 4:
      cars = {3};
      break;
    case 6:
      cars = {2, 3, 4};
      break;
    case 16:
      cars = {2};
      break;
    default:
      break;
  }
  // A shorter list than the table expects loses only the cars it has.
  std::erase_if(cars, [carCount](int i) { return i >= carCount; });
  return cars;
}

void TrafficHandler::Awake() {
  StartRoutine(kHandleTrafficCars, HandleTrafficCars());
}

Routine TrafficHandler::HandleTrafficCars() {
  if (GameConstants::currentLevel == kLevelWithoutCivilians)
    for (auto& person : civilians) SetActive(person, false);
  co_await WaitForSeconds(kDelay);
  // The level is read again: it is the one being played now.
  for (int i : CarsRemovedOn(GameConstants::currentLevel, static_cast<int>(trafficCars.size())))
    SetActive(trafficCars[static_cast<std::size_t>(i)], false);
}

}  // namespace mc
