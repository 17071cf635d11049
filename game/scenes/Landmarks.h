#pragma once
// The city's landmarks: named markers under "Environment/Landmarks" (the hospital, the police
// station, the plaza start, the landing pads, ...) that level content refers to by name.
#include <string>
#include <string_view>
#include <vector>

namespace mc {

class GameObject;

inline constexpr std::string_view kLandmarksGroup = "Landmarks";

// A usable landmark name: not empty and without '/' (so it can never reach into a building).
bool IsLandmarkName(std::string_view name);

// The landmark `name` of the city under `environment`, active or not; null if there is none.
GameObject* FindLandmark(const GameObject* environment, std::string_view name);

// Every landmark name of the city, sorted, for messages.
std::vector<std::string> LandmarkNames(const GameObject* environment);

}  // namespace mc
