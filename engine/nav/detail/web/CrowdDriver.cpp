/*
 * Keeps navigation agents and the crowd module in step. Update first passes each agent's moves and
 * changed settings to the crowd, then steps the crowd once, then reads positions, velocities and
 * path states back. A crowdIndex_ of -1 means the agent is not in the crowd; otherwise it picks
 * the slot that holds the crowd's last report. Requests also write the expected state into that
 * slot, so questions asked before the next step already get the new answer.
 */
#include "engine/nav/detail/web/CrowdDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace mc::detail {

namespace {

// The same thresholds as the desktop driver (see engine/nav/detail/CrowdDriver.cpp).
constexpr float kArrived = 0.1f;
// Below this speed, an agent within its own radius of the goal counts as arrived.
constexpr float kStalled = 0.1f;
// An object further than this from where the driver last saw it has been moved by something else.
constexpr float kMoved = 1e-3f;
// How far, in plan, a destination may shift while the current path still counts as in use.
constexpr float kSlide = 3.f;
// A destination this close to the one the crowd has is the same destination.
constexpr float kSameTarget = 1e-3f;

// Leaves out kTargetRequesting, the state a new request has until the crowd reports on it: there
// is no path to follow or measure yet.
bool OnItsWay(int state) {
  return state == kTargetValid || state == kTargetWaitingForQueue || state == kTargetWaitingForPath;
}

// The module's report is read as a run of floats, so the state arrives as one.
int TargetState(const JsAgentState& s) {
  return static_cast<int>(s.targetState);
}

Vector3 V(const float* p) {
  return {p[0], p[1], p[2]};
}

float Length(const std::vector<Vector3>& points) {
  float d = 0.f;
  for (std::size_t i = 1; i < points.size(); ++i) d += glm::distance(points[i - 1], points[i]);
  return d;
}

float Distance2D(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

// Grows the list on demand, so a reference from here may dangle after a later call with a higher
// index. The index must not be negative; callers check crowdIndex_ first.
CrowdDriver::Slot& CrowdDriver::SlotOf(int index) {
  if (static_cast<std::size_t>(index) >= slots_.size())
    slots_.resize(static_cast<std::size_t>(index) + 1);
  return slots_[static_cast<std::size_t>(index)];
}

// Gives null for an agent outside the crowd, so the query methods can pass crowdIndex_ unchecked.
const CrowdDriver::Slot* CrowdDriver::SlotOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return nullptr;
  return &slots_[static_cast<std::size_t>(index)];
}

// Fills the nine values in the order the module expects, for both adding and updating an agent.
// Sizes get a small minimum and rates are kept from going negative.
void CrowdDriver::Params(const NavMeshAgent& a, float out[9]) const {
  using Avoid = NavMeshAgent::ObstacleAvoidance;
  const float radius = std::max(a.radius, 0.01f);
  int flags = kCrowdAnticipateTurns | kCrowdOptimizeVis | kCrowdOptimizeTopo;
  int avoidanceType = 0;
  if (a.obstacleAvoidance != Avoid::None) {
    flags |= kCrowdObstacleAvoidance | kCrowdSeparation;
    // Types count from 0, so the setting with value 1 becomes type 0. When avoidance is off the
    // type is 0 as well, and the missing flag is what tells the two apart.
    avoidanceType = static_cast<int>(a.obstacleAvoidance) - 1;
  }
  out[0] = radius;
  out[1] = std::max(a.height, 0.01f);
  out[2] = std::max(a.acceleration, 0.f);
  // Stopping only takes the speed away. The target and path stay, so the agent carries on when
  // isStopped is cleared.
  out[3] = a.isStopped ? 0.f : std::max(a.speed, 0.f);
  out[4] = radius * 12.f;
  out[5] = radius * 30.f;
  out[6] = 2.f;
  out[7] = static_cast<float>(flags);
  out[8] = static_cast<float>(avoidanceType);
}

// Forgets any earlier index without telling the crowd, so an agent already in it must go through
// Remove first. The position is recorded even on failure, which makes SyncIn wait for the object
// to move before it tries again.
bool CrowdDriver::Place(NavMeshAgent& a, const Vector3& at, bool moveObject) {
  a.crowdIndex_ = -1;
  a.placedAt_ = at;
  Vector3 nearest;
  if (!rt_.Nearest(at, rt_.PlacementExtents(a.radius, a.height), nearest)) {
    // Warned once for each spell off the mesh; a successful placement arms the warning again.
    if (!a.offMeshReported_)
      Log::Warning("nav: " + a.gameObject()->path() +
                   " is not on the navigation mesh; it stays where it is");
    a.offMeshReported_ = true;
    return false;
  }
  float params[9];
  Params(a, params);
  const int index = mc_nav_agent_add(rt_.handle(), Ptr(nearest), params);
  if (index < 0) {
    if (!a.offMeshReported_)
      Log::Warning("nav: too many agents; " + a.gameObject()->path() + " stays where it is");
    a.offMeshReported_ = true;
    return false;
  }
  a.crowdIndex_ = index;
  Slot& slot = SlotOf(index);
  // The crowd may hand out an index used before, so the former agent's target and path status are
  // wiped before the new state is read.
  slot = Slot{};
  mc_nav_agent_read(rt_.handle(), index, &slot.state.npos[0]);
  a.offMeshReported_ = false;
  // Records what the crowd was just given, so that SyncIn does not send the same settings again.
  a.applied_ = {a.speed, a.acceleration, a.radius, a.height, a.obstacleAvoidance, a.isStopped};
  a.nextPosition_ = nearest;
  a.velocity_ = a.desiredVelocity_ = Vector3(0.f);
  a.steeringTarget_ = nearest;
  if (a.updatePosition || moveObject) {
    a.transform().SetPosition(nearest);
    a.placedAt_ = nearest;
  }
  return true;
}

// The destination is kept, so that SyncIn can place the agent elsewhere and ask for the same move
// again.
void CrowdDriver::Remove(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) mc_nav_agent_remove(rt_.handle(), a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.velocity_ = a.desiredVelocity_ = Vector3(0.f);
}

// Moves the target onto the mesh first. On false the agent's own destination fields are untouched,
// so an earlier move goes on.
bool CrowdDriver::RequestMove(NavMeshAgent& a, const Vector3& target) {
  if (a.crowdIndex_ < 0) return false;
  Vector3 goal;
  const PolyRef ref = rt_.Nearest(target, rt_.DestinationExtents(), goal);
  if (!ref) return false;
  Slot& slot = SlotOf(a.crowdIndex_);
  // The same destination again (a target asked for every frame) keeps the path found for it.
  const bool same = a.hasDestination_ && !a.arrived_ && OnItsWay(TargetState(slot.state)) &&
                    glm::distance(slot.target, goal) < kSameTarget;
  if (!same) {
    // A destination that moved only a little from a path on its way (a chased target) keeps
    // that path until the crowd's next step has fitted its end, so the agent never waits: it
    // is not a pending search. (The desktop driver slides the path's end at once.)
    const bool slide = TargetState(slot.state) == kTargetValid && !a.arrived_ &&
                       Distance2D(slot.target, goal) < kSlide;
    if (!mc_nav_agent_request_move(rt_.handle(), a.crowdIndex_, ref, Ptr(goal))) return false;
    slot.target = goal;
    // The crowd learns its real state only on its next step. Setting it here makes PathPending
    // true and RemainingDistance unknown straight away, instead of answering for the old path.
    if (!slide) slot.state.targetState = static_cast<float>(kTargetRequesting);
    // The new goal may be out of reach where the old one was not, so SyncOut has to ask again.
    slot.statusKnown = false;
  }
  a.destination_ = goal;
  a.hasDestination_ = true;
  a.arrived_ = false;
  a.remainingFrame_ = ~0ull;
  return true;
}

void CrowdDriver::ResetMove(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) {
    mc_nav_agent_reset_move(rt_.handle(), a.crowdIndex_);
    // Keeps PathPending and Corners from answering for the dropped move until the next read.
    SlotOf(a.crowdIndex_).state.targetState = static_cast<float>(kTargetNone);
  }
  a.hasDestination_ = false;
  a.hasPath_ = false;
  a.arrived_ = false;
  a.pathStatus_ = NavMeshAgent::PathStatus::Invalid;
  a.remainingFrame_ = ~0ull;
}

// Works out whether something else moved the object by comparing it with placedAt_, the position
// this driver last wrote or accepted.
void CrowdDriver::SyncIn(NavMeshAgent& a) {
  const Vector3 at = a.transform().position();
  const bool moved = glm::distance(at, a.placedAt_) > kMoved;
  if (a.crowdIndex_ < 0) {
    // Off the mesh: try again once something has moved the object.
    if (moved && Place(a, at) && a.hasDestination_ && !a.arrived_) RequestMove(a, a.destination_);
    return;
  }
  if (moved) {
    const JsAgentState& s = SlotOf(a.crowdIndex_).state;
    // A radius of 0.5 allows a 1 m slide and a radius of 0.8 allows 1.6 m. The height check keeps
    // a move to another storey from passing as a short one.
    const float reach = std::max(2.f * a.radius, 1.f);
    const Vector3 npos = V(s.npos);
    if (Distance2D(npos, at) <= reach && std::fabs(npos.y - at.y) <= a.height) {
      // A short move (root motion, a push): the crowd slides the agent there on its step.
      mc_nav_agent_slide_to(rt_.handle(), a.crowdIndex_, Ptr(at));
      // Accepted as seen, so the same push is not passed on again next frame.
      a.placedAt_ = at;
    } else {
      // Put somewhere else: start again from there, still heading for the destination.
      const bool going = a.hasDestination_ && !a.arrived_;
      Remove(a);
      if (Place(a, at) && going) RequestMove(a, a.destination_);
      // There was no floor at the new place, so there is no crowd agent to send settings to.
      if (a.crowdIndex_ < 0) return;
    }
  }
  const NavMeshAgent::Applied now{a.speed,  a.acceleration,      a.radius,
                                  a.height, a.obstacleAvoidance, a.isStopped};
  const NavMeshAgent::Applied& was = a.applied_;
  if (now.speed != was.speed || now.acceleration != was.acceleration || now.radius != was.radius ||
      now.height != was.height || now.avoidance != was.avoidance || now.stopped != was.stopped) {
    float params[9];
    Params(a, params);
    mc_nav_agent_update_params(rt_.handle(), a.crowdIndex_, params);
    // Settings are compared exactly and sent only when one differs; after a fresh Place they
    // already match.
    a.applied_ = now;
  }
}

void CrowdDriver::SyncOut(NavMeshAgent& a, float dt) {
  if (a.crowdIndex_ < 0) return;
  Slot& slot = SlotOf(a.crowdIndex_);
  JsAgentState& s = slot.state;
  mc_nav_agent_read(rt_.handle(), a.crowdIndex_, &s.npos[0]);
  a.remainingFrame_ = ~0ull;
  a.velocity_ = V(s.vel);
  a.desiredVelocity_ = V(s.dvel);
  a.nextPosition_ = V(s.npos);
  // With no corner ahead, the agent steers at its own position.
  a.steeringTarget_ = s.cornerCount > 0.f ? V(s.firstCorner) : a.nextPosition_;
  const int state = TargetState(s);
  if (OnItsWay(state) && !a.arrived_) {
    a.hasPath_ = true;
    if (state == kTargetValid && !slot.statusKnown) {
      // Whether the path reaches the destination, asked once per destination.
      slot.partial =
          rt_.PathFrom(a.nextPosition_, slot.target, scratch_) != NavMeshPathStatus::PathComplete;
      slot.statusKnown = true;
    }
    // Reads as partial while the search is still running, and complete only once a valid path is
    // known to reach the target.
    a.pathStatus_ = state == kTargetValid && !slot.partial ? NavMeshAgent::PathStatus::Complete
                                                           : NavMeshAgent::PathStatus::Partial;
    // The crowd reports only the next few corners. Unless the last of them is the path's end,
    // cornerDistance covers just part of the way and must not be used to judge arrival.
    const bool endInSight =
        s.cornerCount <= 0.f || (static_cast<int>(s.lastCornerFlags) & kStraightPathEnd) != 0;
    if (state == kTargetValid && endInSight) {
      const float left = s.cornerDistance;
      const float speedNow = glm::length(a.velocity_);
      // The distance needed to brake from the current speed. At 4 m/s with an acceleration of 8 it
      // is 1 m, so with a stopping distance of 2 m the move ends at 3 m. Without a stopping
      // distance, only kArrived counts.
      const float brake = a.stoppingDistance > 0.f && a.acceleration > 0.f
                              ? speedNow * speedNow / (2.f * a.acceleration)
                              : 0.f;
      // Lets an agent held just short of its goal, by others standing there for instance, finish
      // rather than push for ever.
      const bool stalled = left <= a.radius && speedNow < kStalled;
      if (left <= std::max(a.stoppingDistance + brake, kArrived) || stalled) {
        mc_nav_agent_reset_move(rt_.handle(), a.crowdIndex_);
        s.targetState = static_cast<float>(kTargetNone);
        // hasDestination_ stays set, so RemainingDistance goes on giving the distance that was
        // left here.
        a.arrived_ = true;
        a.hasPath_ = false;
        a.arrivedShortBy_ = left;
      }
    }
  } else if (state == kTargetFailed) {
    a.hasPath_ = false;
    a.pathStatus_ = NavMeshAgent::PathStatus::Invalid;
  }

  Transform& t = a.transform();
  if (a.updatePosition) {
    t.SetPosition(a.nextPosition_);
    a.placedAt_ = a.nextPosition_;
  } else {
    // The object is moved by other code, so its present position becomes the baseline for the next
    // SyncIn.
    a.placedAt_ = t.position();
  }
  const Vector3 flat{a.velocity_.x, 0.f, a.velocity_.z};
  // A nearly still agent has no reliable heading, so it keeps the one it has.
  if (a.updateRotation && dt > 0.f && glm::length(flat) > 0.1f) {
    const float current = t.eulerAngles().y;
    const float wanted = math::EulerAngles(math::LookRotation(flat)).y;
    t.SetRotation(
        math::Euler(0.f, math::MoveTowardsAngle(current, wanted, a.angularSpeed * dt), 0.f));
  }
}

// All agents are synced in before the one step, so that they avoid each other from up-to-date
// positions. With dt at 0 the crowd stands still, but settings and state still pass both ways.
void CrowdDriver::Update(const std::vector<NavMeshAgent*>& agents, float dt) {
  for (NavMeshAgent* a : agents) SyncIn(*a);
  if (dt > 0.f) mc_nav_crowd_update(rt_.handle(), dt);
  for (NavMeshAgent* a : agents) SyncOut(*a, dt);
}

bool CrowdDriver::PathPending(const NavMeshAgent& a) const {
  const Slot* slot = SlotOf(a.crowdIndex_);
  if (!slot) return false;
  const int state = TargetState(slot->state);
  return state == kTargetRequesting || state == kTargetWaitingForQueue ||
         state == kTargetWaitingForPath;
}

// Searches afresh from the last reported position. The result is empty when the agent has arrived
// or has no path under way.
void CrowdDriver::Corners(const NavMeshAgent& a, std::vector<Vector3>& out) const {
  out.clear();
  const Slot* slot = SlotOf(a.crowdIndex_);
  if (!slot || a.arrived_ || !OnItsWay(TargetState(slot->state))) return;
  rt_.PathFrom(V(slot->state.npos), slot->target, out);
}

// 0 without a destination, infinity while the distance cannot be known, and the distance left at
// the stop once arrived.
float CrowdDriver::RemainingDistance(const NavMeshAgent& a) const {
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (!a.hasDestination_) return 0.f;
  if (a.crowdIndex_ < 0) return kUnknown;
  if (a.arrived_) return a.arrivedShortBy_;
  const Slot* slot = SlotOf(a.crowdIndex_);
  if (!slot) return kUnknown;
  const int state = TargetState(slot->state);
  if (state == kTargetRequesting || !OnItsWay(state)) return kUnknown;
  // Shares scratch_ with SyncOut, so its contents last only until the next path question.
  Corners(a, scratch_);
  if (scratch_.empty()) return kUnknown;
  // A path still being searched for ends short of the destination: count the rest as straight.
  return Length(scratch_) + glm::distance(scratch_.back(), V(slot->state.targetPos));
}

}  // namespace mc::detail
