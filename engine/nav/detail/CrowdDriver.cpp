/*
 * Keeps the engine's agents and their counterparts in the Detour crowd in step. Update runs in
 * three passes: SyncIn carries outside moves and changed settings into the crowd, the crowd takes
 * one step, and SyncOut brings positions, velocities and path state back. The agent's placedAt_
 * holds the position last accounted for, so a difference from the transform means something else
 * moved the object. A crowdIndex_ of -1 means the agent is off the mesh, and the methods test it
 * before they reach into the crowd.
 */
#include "engine/nav/detail/CrowdDriver.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace mc::detail {

namespace {

// Closer than this to its destination an agent has arrived (the crowd slows down towards the
// end of a path and would otherwise creep on for a long time).
constexpr float kArrived = 0.1f;
constexpr float kStalled = 0.1f;  // metres per second
// A destination that moved less than this from the end of a path found earlier slides the
// path's end along the floor instead of searching again (a chased target moves a little
// every time it is asked for).
constexpr float kSlide = 3.f;
// Moves of the object by others smaller than this are no move.
constexpr float kMoved = 1e-3f;

// A waiting agent counts because the crowd already gives it a first stretch of path to walk while
// the full search runs. A request the crowd has not yet looked at does not count.
bool OnItsWay(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Follows the corners the crowd has looked ahead to: from (0,0,0) over (3,0,0) to (3,0,4) it gives
// 7. The crowd stores few corners, so this is the whole way left just when the last one is the end
// of the path.
float CornerDistance(const dtCrowdAgent& ag) {
  float d = 0.f;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    d += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  return d;
}

float Length(const std::vector<Vector3>& points) {
  float d = 0.f;
  for (std::size_t i = 1; i < points.size(); ++i) d += glm::distance(points[i - 1], points[i]);
  return d;
}

}  // namespace

dtCrowdAgentParams CrowdDriver::Params(const NavMeshAgent& a) const {
  using Avoid = NavMeshAgent::ObstacleAvoidance;
  dtCrowdAgentParams p{};
  // The lower bound also keeps the ranges derived from the radius above zero.
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.f);
  // Stopping sets the top speed to zero and leaves the target alone, so the agent goes on along
  // its path when released.
  p.maxSpeed = a.isStopped ? 0.f : std::max(a.speed, 0.f);
  // For a radius of 0.5 neighbours are considered within 6 metres and the path is straightened
  // over up to 15.
  p.collisionQueryRange = p.radius * 12.f;
  p.pathOptimizationRange = p.radius * 30.f;
  p.separationWeight = 2.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance != Avoid::None) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The enum's value less one is the index of the crowd's avoidance parameter set, so
    // renumbering the enum changes which set an agent uses.
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.obstacleAvoidance) - 1);
  }
  p.queryFilterType = 0;
  return p;
}

bool CrowdDriver::Place(NavMeshAgent& a, const Vector3& at, bool moveObject) {
  // The old index is dropped without telling the crowd. Callers must have removed the agent or
  // discarded the whole crowd before, or the old entry would stay behind in it.
  a.crowdIndex_ = -1;
  // Recorded even if placing fails, so that SyncIn tries again after the next move and not every
  // frame.
  a.placedAt_ = at;
  Vector3 nearest;
  if (!rt_.Nearest(at, rt_.PlacementExtents(a.radius, a.height), nearest)) {
    if (!a.offMeshReported_)
      Log::Warning("nav: " + a.gameObject()->path() +
                   " is not on the navigation mesh; it stays where it is");
    a.offMeshReported_ = true;
    return false;
  }
  const dtCrowdAgentParams params = Params(a);
  const int index = rt_.crowd().addAgent(Ptr(nearest), &params);
  // A negative index means that the crowd has no free place.
  if (index < 0) {
    if (!a.offMeshReported_)
      Log::Warning("nav: too many agents; " + a.gameObject()->path() + " stays where it is");
    a.offMeshReported_ = true;
    return false;
  }
  a.crowdIndex_ = index;
  a.offMeshReported_ = false;
  // The same values that went into the parameters, so the next SyncIn finds no difference and
  // sends nothing.
  a.applied_ = {a.speed, a.acceleration, a.radius, a.height, a.obstacleAvoidance, a.isStopped};
  a.nextPosition_ = nearest;
  a.velocity_ = a.desiredVelocity_ = Vector3(0.f);
  a.steeringTarget_ = nearest;
  // Moving the object and noting the new place go together; otherwise SyncIn would take this move
  // for one made by others.
  if (a.updatePosition || moveObject) {
    a.transform().SetPosition(nearest);
    a.placedAt_ = nearest;
  }
  return true;
}

// The destination is left in place, which lets SyncIn take the agent out and send it on from
// elsewhere.
void CrowdDriver::Remove(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) rt_.crowd().removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.velocity_ = a.desiredVelocity_ = Vector3(0.f);
}

bool CrowdDriver::RequestMove(NavMeshAgent& a, const Vector3& target) {
  if (a.crowdIndex_ < 0) return false;
  Vector3 goal;
  // The goal is the nearest point on the mesh, and that point is what the agent keeps as its
  // destination. If none is near enough, the earlier move goes on unchanged.
  const dtPolyRef ref = rt_.Nearest(target, rt_.DestinationExtents(), goal);
  if (!ref) return false;
  dtCrowd& crowd = rt_.crowd();
  dtCrowdAgent* ag = crowd.getEditableAgent(a.crowdIndex_);
  bool slid = false;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !a.arrived_ &&
      ag->corridor.getPathCount() > 0 && dtVdist2DSqr(Ptr(goal), ag->targetPos) < kSlide * kSlide) {
    // The path's end slides along the floor and can be held up by a wall on the way, so where it
    // really came to rest is compared with the goal.
    ag->corridor.moveTargetPosition(Ptr(goal), &rt_.query(), &rt_.filter());
    const float* end = ag->corridor.getTarget();
    // Within 0.1 metres across (0.01 is the square), and in height within the climb plus 0.1,
    // which is 0.5 for the default climb of 0.4. The height test catches a goal on another storey.
    // If either fails, a full search is requested.
    if (dtVdist2DSqr(end, Ptr(goal)) < 0.01f &&
        std::fabs(end[1] - goal.y) <= rt_.settings().agentClimb + 0.1f) {
      // The crowd keeps its target apart from the corridor, so both must name the same end.
      ag->targetRef = ag->corridor.getLastPoly();
      dtVcopy(ag->targetPos, end);
      slid = true;
    }
  }
  if (!slid && !crowd.requestMoveTarget(a.crowdIndex_, ref, Ptr(goal))) return false;
  a.destination_ = goal;
  a.hasDestination_ = true;
  a.arrived_ = false;
  a.remainingFrame_ = ~0ull;
  return true;
}

// Works off the mesh too, where just the agent's own record is cleared.
void CrowdDriver::ResetMove(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) rt_.crowd().resetMoveTarget(a.crowdIndex_);
  a.hasDestination_ = false;
  a.hasPath_ = false;
  a.arrived_ = false;
  a.pathStatus_ = NavMeshAgent::PathStatus::Invalid;
  a.remainingFrame_ = ~0ull;
}

void CrowdDriver::SyncIn(NavMeshAgent& a) {
  const Vector3 at = a.transform().position();
  const bool moved = glm::distance(at, a.placedAt_) > kMoved;
  if (a.crowdIndex_ < 0) {
    // Off the mesh: try again once something has moved the object.
    if (moved && Place(a, at) && a.hasDestination_ && !a.arrived_) RequestMove(a, a.destination_);
    return;
  }
  if (moved) {
    dtCrowdAgent* ag = rt_.crowd().getEditableAgent(a.crowdIndex_);
    // Radius 0.5 gives a reach of 1 metre and radius 0.8 gives 1.6. A longer move, or a height
    // difference above the agent's height, counts as being put elsewhere.
    const float reach = std::max(2.f * a.radius, 1.f);
    if (dtVdist2D(ag->npos, Ptr(at)) <= reach && std::fabs(ag->npos[1] - at.y) <= a.height) {
      // A short move (root motion, a push): slide along the floor to it.
      ag->corridor.movePosition(Ptr(at), &rt_.query(), &rt_.filter());
      // The corridor may stop at a wall before the object's position, so the crowd takes the
      // corridor's point. placedAt_ takes the object's own, so the same move is not handled twice.
      dtVcopy(ag->npos, ag->corridor.getPos());
      a.placedAt_ = at;
    } else {
      // Put somewhere else: start again from there, still heading for the destination.
      const bool going = a.hasDestination_ && !a.arrived_;
      // Must come before Place, which forgets the old index.
      Remove(a);
      if (Place(a, at) && going) RequestMove(a, a.destination_);
      if (a.crowdIndex_ < 0) return;
    }
  }
  const NavMeshAgent::Applied now{a.speed,  a.acceleration,      a.radius,
                                  a.height, a.obstacleAvoidance, a.isStopped};
  const NavMeshAgent::Applied& was = a.applied_;
  // Parameters are sent on a change alone. After a fresh Place the two sets agree and this is
  // skipped.
  if (now.speed != was.speed || now.acceleration != was.acceleration || now.radius != was.radius ||
      now.height != was.height || now.avoidance != was.avoidance || now.stopped != was.stopped) {
    const dtCrowdAgentParams params = Params(a);
    rt_.crowd().updateAgentParameters(a.crowdIndex_, &params);
    a.applied_ = now;
  }
}

void CrowdDriver::SyncOut(NavMeshAgent& a, float dt) {
  if (a.crowdIndex_ < 0) return;
  dtCrowd& crowd = rt_.crowd();
  const dtCrowdAgent* ag = crowd.getAgent(a.crowdIndex_);
  a.remainingFrame_ = ~0ull;
  a.velocity_ = Vec(ag->vel);
  a.desiredVelocity_ = Vec(ag->dvel);
  a.nextPosition_ = Vec(ag->npos);
  // Without a corner ahead the agent steers to where it stands.
  a.steeringTarget_ = ag->ncorners > 0 ? Vec(ag->cornerVerts) : a.nextPosition_;
  const unsigned char state = ag->targetState;
  if (OnItsWay(state) && !a.arrived_) {
    a.hasPath_ = true;
    // While the full search is still running, the path counts as partial.
    a.pathStatus_ = state == DT_CROWDAGENT_TARGET_VALID && !ag->partial
                        ? NavMeshAgent::PathStatus::Complete
                        : NavMeshAgent::PathStatus::Partial;
    // The distance to the corners means something for arrival when the last one is the path's end.
    // No corners at all gives a distance of 0, which counts as arrived below.
    const bool endInSight =
        ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (state == DT_CROWDAGENT_TARGET_VALID && endInSight) {
      const float left = CornerDistance(*ag);
      // The braking distance is speed squared over twice the acceleration: at speed 3 and
      // acceleration 8 it is 9 / 16, about 0.56. With a stopping distance of 2 the agent is
      // therefore let go at about 2.56.
      const float speedNow = dtVlen(ag->vel);
      // Short of a stopping distance the agent brakes in time to stand there.
      const float brake = a.stoppingDistance > 0.f && a.acceleration > 0.f
                              ? speedNow * speedNow / (2.f * a.acceleration)
                              : 0.f;
      // Held off its goal by others around it, an agent that has come within its radius and
      // stands has arrived as well.
      const bool stalled = left <= a.radius && speedNow < kStalled;
      if (left <= std::max(a.stoppingDistance + brake, kArrived) || stalled) {
        // Takes the target away so that the crowd brings the agent to rest. The distance left is
        // kept, since it can no longer be read from a path.
        crowd.resetMoveTarget(a.crowdIndex_);
        a.arrived_ = true;
        a.hasPath_ = false;
        a.arrivedShortBy_ = left;
      }
    }
  } else if (state == DT_CROWDAGENT_TARGET_FAILED) {
    a.hasPath_ = false;
    a.pathStatus_ = NavMeshAgent::PathStatus::Invalid;
  }

  Transform& t = a.transform();
  // If the object is moved by others, its present position becomes the new reference, and the next
  // SyncIn sees just what happened since.
  if (a.updatePosition) {
    t.SetPosition(a.nextPosition_);
    a.placedAt_ = a.nextPosition_;
  } else {
    a.placedAt_ = t.position();
  }
  // Turning uses the level part of the velocity and waits for more than 0.1 metres per second,
  // below which the direction is too unsteady to face. Pitch and roll are set to zero.
  const Vector3 flat{a.velocity_.x, 0.f, a.velocity_.z};
  if (a.updateRotation && dt > 0.f && glm::length(flat) > 0.1f) {
    const float current = t.eulerAngles().y;
    const float wanted = math::EulerAngles(math::LookRotation(flat)).y;
    t.SetRotation(
        math::Euler(0.f, math::MoveTowardsAngle(current, wanted, a.angularSpeed * dt), 0.f));
  }
}

void CrowdDriver::Update(const std::vector<NavMeshAgent*>& agents, float dt) {
  // The passes are kept apart so that the crowd steps once with everyone's input in place. With dt
  // at zero that step is left out, but moves and settings are still taken over.
  for (NavMeshAgent* a : agents) SyncIn(*a);
  if (dt > 0.f) rt_.crowd().update(dt, nullptr);
  for (NavMeshAgent* a : agents) SyncOut(*a, dt);
}

// Unlike OnItsWay this includes a request not yet looked at and leaves out a finished path.
bool CrowdDriver::PathPending(const NavMeshAgent& a) const {
  if (a.crowdIndex_ < 0) return false;
  const unsigned char state = rt_.crowd().getAgent(a.crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void CrowdDriver::Corners(const NavMeshAgent& a, std::vector<Vector3>& out) const {
  out.clear();
  if (a.crowdIndex_ < 0 || a.arrived_) return;
  const dtCrowdAgent* ag = rt_.crowd().getAgent(a.crowdIndex_);
  if (!OnItsWay(ag->targetState)) return;
  // Runs from the agent to the end of its corridor, which may lie short of the destination while
  // the search goes on.
  rt_.StraightPath(Vec(ag->npos), Vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                   ag->corridor.getPathCount(), out);
}

float CrowdDriver::RemainingDistance(const NavMeshAgent& a) const {
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (!a.hasDestination_) return 0.f;
  if (a.crowdIndex_ < 0) return kUnknown;
  // Tested before the crowd's state, because arriving took the target away and the state alone
  // would give an unknown distance.
  if (a.arrived_) return a.arrivedShortBy_;
  const dtCrowdAgent* ag = rt_.crowd().getAgent(a.crowdIndex_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) return kUnknown;
  if (!OnItsWay(ag->targetState)) return kUnknown;
  // The buffer is shared between calls to save allocations, so two calls must not run at the same
  // time. If the corridor is 6 metres long and ends 4 metres short of the target, the result is
  // 10.
  Corners(a, scratch_);
  if (scratch_.empty()) return kUnknown;
  // A path still being searched for ends short of the destination: count the rest as straight.
  return Length(scratch_) + glm::distance(scratch_.back(), Vec(ag->targetPos));
}

}  // namespace mc::detail
