#pragma once
// The enemies' navigation mesh of the city, built from its static scenery when "GamePlay"
// loads (once per layout: later loads and later runs take it from the caches).
namespace mc {

class GameObject;
struct NavMeshBuildSettings;

// Cut for the largest enemy that walks the streets (an enemy robot); armed criminals are
// smaller and fit wherever a robot does.
NavMeshBuildSettings CityNavMeshSettings();

// Builds (or takes from the caches) the mesh of the scenery under `environment`. With --dev,
// F8 shows the mesh and the agents' paths.
void BuildCityNavMesh(GameObject* environment);

}  // namespace mc
