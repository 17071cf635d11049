#pragma once
// The web build's crowd driver: the same work as the desktop's (put agents on the mesh, pass on
// their settings and destinations, step the crowd, write the results back), with the crowd in
// npm's @recast-navigation module. What that module does not expose is done here: whether a
// path is partial and the whole straight path come from a path query on the same mesh.
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/detail/web/NavRuntime.h"
#include "engine/nav/detail/web/RecastJs.h"

namespace mc {
class NavMeshAgent;
}

namespace mc::detail {

class CrowdDriver {
 public:
  explicit CrowdDriver(NavRuntime& runtime) : rt_(runtime) {}

  bool Place(NavMeshAgent& agent, const Vector3& at, bool moveObject = false);
  void Remove(NavMeshAgent& agent);
  bool RequestMove(NavMeshAgent& agent, const Vector3& target);
  void ResetMove(NavMeshAgent& agent);

  void Update(const std::vector<NavMeshAgent*>& agents, float dt);

  bool PathPending(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  void Corners(const NavMeshAgent& agent, std::vector<Vector3>& out) const;

 private:
  // What the crowd last reported of an agent, and what this driver keeps beside it.
  struct Slot {
    JsAgentState state{};
    Vector3 target{0.f};  // where the crowd was asked to go
    bool statusKnown = false;
    bool partial = false;
  };

  void SyncIn(NavMeshAgent& agent);
  void SyncOut(NavMeshAgent& agent, float dt);
  void Params(const NavMeshAgent& agent, float out[9]) const;
  Slot& SlotOf(int index);
  const Slot* SlotOf(int index) const;

  NavRuntime& rt_;
  std::vector<Slot> slots_;
  mutable std::vector<Vector3> scratch_;
};

}  // namespace mc::detail
