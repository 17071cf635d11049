#pragma once
// Drives the agents through Detour's crowd: puts them on the mesh, passes on their settings and
// destinations, steps the crowd, and writes the result back to the agents and their objects.
// The web build has its own, on npm's @recast-navigation (detail/web/).
#ifdef __EMSCRIPTEN__
#include "engine/nav/detail/web/CrowdDriver.h"
#else
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/detail/NavRuntime.h"

namespace mc {
class NavMeshAgent;
}

namespace mc::detail {

class CrowdDriver {
 public:
  explicit CrowdDriver(NavRuntime& runtime) : rt_(runtime) {}

  // Puts the agent on the floor nearest `at`, and its object there too when it drives its object
  // (or `moveObject`); false (and a log line, once) when there is no floor near.
  bool Place(NavMeshAgent& agent, const Vector3& at, bool moveObject = false);
  void Remove(NavMeshAgent& agent);
  bool RequestMove(NavMeshAgent& agent, const Vector3& target);
  void ResetMove(NavMeshAgent& agent);

  // One frame: the agents' changes in, the crowd's step, the results out.
  void Update(const std::vector<NavMeshAgent*>& agents, float dt);

  bool PathPending(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  void Corners(const NavMeshAgent& agent, std::vector<Vector3>& out) const;

 private:
  void SyncIn(NavMeshAgent& agent);
  void SyncOut(NavMeshAgent& agent, float dt);
  dtCrowdAgentParams Params(const NavMeshAgent& agent) const;

  NavRuntime& rt_;
  mutable std::vector<Vector3> scratch_;
};

}  // namespace mc::detail

#endif  // __EMSCRIPTEN__
