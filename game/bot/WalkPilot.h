#pragma once
// The bot on foot: walks the robot to a point along the streets, the way a player who knows the
// city would, by the shortest way over the navigation mesh; the stick moves it towards the next
// corner at once (forward, sideways or back, in the robot's own frame) while the touch pad
// turns it to face that way. When something blocks it (a car, a crowd, a kerb) it steps aside
// and looks for the way again.
#include <string>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace mc {

struct BotBody;
class BotHands;

class WalkPilot {
 public:
  // One frame towards `goal`; true once the robot stands within `reach` metres of it (on the
  // ground plane), with the stick let go.
  bool Step(const BotBody& body, const Vector3& goal, float reach, BotHands& hands);
  // What it is doing, for a failure line.
  std::string State() const;

 private:
  void Plan(const Vector3& from, const Vector3& goal);
  Vector3 NextCorner(const Vector3& here, const Vector3& goal) const;
  void WatchProgress(const Vector3& here);

  NavMeshPath path_;
  Vector3 plannedFor_{0.f};
  double plannedAt_ = -1.0;
  bool onMesh_ = false;
  // Progress: where the robot was a moment ago, and since when it has hardly moved.
  Vector3 lastSpot_{0.f};
  double lastSpotAt_ = -1.0;
  double stuckSince_ = -1.0;
  double sidestepUntil_ = -1.0;
  float sidestepSide_ = 1.f;
  int sidesteps_ = 0;
};

}  // namespace mc
