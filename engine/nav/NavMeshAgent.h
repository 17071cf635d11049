#pragma once
// Moves its object over the navigation mesh towards a destination, steering around the other
// agents (Detour's crowd). Once per frame, after Update and the timed sequences and before the
// animators, the agent's object is put where the crowd moved it and turned towards its
// velocity at `angularSpeed`. With `updatePosition` off (root motion) the agent only reports:
// its owner moves the object, and the agent follows wherever the object is put.
//
// An agent that is not on the mesh when it is enabled (or moved) stays where it is, writes a
// line to the log and reports isOnNavMesh false.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace mc {

class NavMeshSystem;
namespace detail {
class CrowdDriver;
}

class NavMeshAgent : public Component {
 public:
  // How carefully the agent steers around others: more samples cost more time.
  enum class ObstacleAvoidance { None, Low, Medium, Good, High };
  enum class PathStatus { Complete, Partial, Invalid };

  // Read every frame; change them at any time.
  float speed = 3.5f;          // top speed, metres per second
  float acceleration = 8.f;    // metres per second squared
  float angularSpeed = 120.f;  // degrees per second the object turns towards its velocity
  float radius = 0.5f;
  float height = 2.f;
  float stoppingDistance = 0.f;  // the agent stops this far short of its destination
  // Stopped agents brake and stand, keeping their path; clearing it resumes.
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;
  ObstacleAvoidance obstacleAvoidance = ObstacleAvoidance::Medium;

  // Asks for a path to the floor nearest `target` (up to 60 m below or above it). False when
  // the agent is off the mesh or no floor is near the target; the agent then keeps what it did.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  // Forgets the destination and path; the agent brakes and stands.
  void ResetPath();
  // Moves the agent (and its object) to the floor at `position` at once, dropping its path.
  // False when no floor is near.
  bool Warp(const Vector3& position);

  bool isOnNavMesh() const;
  // A path is being searched for (from SetDestination until the search ends).
  bool pathPending() const;
  // The agent has a path and is on its way (false once it arrives, stops short or is reset).
  bool hasPath() const { return hasPath_; }
  PathStatus pathStatus() const { return pathStatus_; }
  // Along the path to the destination; 0 without a destination, infinity while the first
  // search for it runs.
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  // Where the crowd has the agent (its object's position unless updatePosition is off).
  Vector3 nextPosition() const { return nextPosition_; }
  // The next corner of the path the agent heads for.
  Vector3 steeringTarget() const { return steeringTarget_; }
  // The straight path from the agent to where it is going (empty without a path).
  std::vector<Vector3> PathCorners() const;

  ~NavMeshAgent() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  friend class detail::CrowdDriver;

  NavMeshSystem* system_ = nullptr;
  std::size_t slot_ = 0;  // in the system's list
  int crowdIndex_ = -1;   // -1: not on the mesh
  bool offMeshReported_ = false;

  Vector3 destination_{0.f};
  bool hasDestination_ = false;
  bool hasPath_ = false;
  bool arrived_ = false;
  PathStatus pathStatus_ = PathStatus::Invalid;

  // Where the agent last put its object, to notice moves made by others.
  Vector3 placedAt_{0.f};
  Vector3 velocity_{0.f};
  Vector3 desiredVelocity_{0.f};
  Vector3 nextPosition_{0.f};
  Vector3 steeringTarget_{0.f};
  float arrivedShortBy_ = 0.f;
  mutable std::uint64_t remainingFrame_ = ~0ull;
  mutable float remaining_ = 0.f;

  // The parameters the crowd has, to pass on only what changed.
  struct Applied {
    float speed = -1.f, acceleration = -1.f, radius = -1.f, height = -1.f;
    ObstacleAvoidance avoidance = ObstacleAvoidance::None;
    bool stopped = false;
  } applied_;
};

}  // namespace mc
