#pragma once
// The city of "GamePlay", built from content/city/city.json: ground and streets, blocks of
// buildings, the water basin with its "WaterTrigger", climbables, the sun, fog and sky, and the
// landmarks under "Landmarks" (Landmarks.h): the police station, hospital, petrol pump and
// burning tower with their roofs and pads, the landing pads and the named spots (plaza start,
// ring road).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

class GameObject;

struct CityLandmark {
  std::string name;  // "hospital", "plazaStart", "plazaPad", ...
  Vector3 position{0.f};
  float yaw = 0.f;
};

// Builds the city under `environment` and returns it. A bad layout file throws ContentError.
GameObject* BuildCity(GameObject* environment);
GameObject* BuildCity(GameObject* environment, const std::filesystem::path& layoutFile);

// The landmarks the layout places by name (buildings, named spots, landing pads) and where it
// puts them; the roofs and roof pads the builder derives from them are not listed.
std::vector<CityLandmark> CityLandmarks();

}  // namespace mc
