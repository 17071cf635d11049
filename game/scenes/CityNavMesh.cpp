#include "game/scenes/CityNavMesh.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshDebugView.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/flow/DevShortcuts.h"

namespace mc {

namespace {
constexpr int kDefaultSceneryLayer = 0;
}

NavMeshBuildSettings CityNavMeshSettings() {
  NavMeshBuildSettings s;
  // An enemy robot: about 3.5 m tall and 1.8 m across; it steps onto kerbs, not onto planters.
  s.agentRadius = 0.9f;
  s.agentHeight = 3.6f;
  s.agentClimb = 0.45f;
  s.agentSlope = 40.f;
  s.cellSize = 0.3f;
  s.cellHeight = 0.2f;
  s.tileSize = 64;
  s.minRegionArea = 4.f;
  s.layerMask = 1u << kDefaultSceneryLayer;
  return s;
}

void BuildCityNavMesh(GameObject* environment) {
  NavMeshSystem* nav = NavMeshSystem::Find();
  if (!nav || !environment) return;
  nav->Build({environment}, CityNavMeshSettings());
  if (DevShortcuts::enabled) GameObject::Create("NavMeshDebug")->AddComponent<NavMeshDebugView>();
}

}  // namespace mc
