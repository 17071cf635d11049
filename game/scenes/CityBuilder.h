#pragma once
// The city of "GamePlay", built from content/city/city.json: ground and streets, blocks of
// buildings, the water basin with its "WaterTrigger", climbables, landing pads, the landmarks
// (police station, hospital, petrol pump, the burning tower), the sun, fog and sky.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

class GameObject;

struct CityLandmark {
  std::string name;  // "PoliceStation", "Hospital", "PetrolPump", "BurningTower"
  Vector3 position{0.f};
  float yaw = 0.f;
};

// Builds the city under `environment` and returns it. A bad layout file throws ContentError.
GameObject* BuildCity(GameObject* environment);
GameObject* BuildCity(GameObject* environment, const std::filesystem::path& layoutFile);

// Where the landmarks stand (read from the layout), for level markers and tests.
std::vector<CityLandmark> CityLandmarks();

}  // namespace mc
