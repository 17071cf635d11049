#pragma once
// What lies beyond the city's last streets, from the "edge" section of the city layout: a
// ground apron out to a sandy shore, the sea, a far shore of low hills and a skyline behind
// them (a handful of merged meshes, faded by the fog), and the soft boundary (SoftBoundary)
// that turns the robot and the car back before they reach the shore. All of it is built under
// "Edge".
#include "engine/core/Color.h"

namespace mc {

class ContentNode;
class GameObject;

// `extent` is the city's half-size, `waterSurface` the height of its water, `water` its colour.
// A bad section throws ContentError naming the field.
GameObject* BuildCityEdge(GameObject* environment, const ContentNode& edge, float extent,
                          float waterSurface, Color water);

}  // namespace mc
