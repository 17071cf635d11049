/*
 * Passes an agent's requests to the CrowdDriver of the NavMeshSystem it is registered with.
 * Enabling registers the agent, while disabling or destroying it unregisters it. With no system or
 * driver, calls fall back to plain answers such as false or an empty list.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/CrowdDriver.h"

namespace mc {

namespace {
detail::CrowdDriver* DriverOf(NavMeshSystem* system) {
  return system ? system->driver() : nullptr;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
  // A fresh start: no destination from before the agent was switched off.
  hasDestination_ = hasPath_ = arrived_ = false;
  pathStatus_ = PathStatus::Invalid;
  offMeshReported_ = false;
  if (NavMeshSystem* system = NavMeshSystem::Find()) system->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  auto* driver = DriverOf(system_);
  return driver && driver->RequestMove(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (auto* driver = DriverOf(system_))
    driver->ResetMove(*this);
  else
    hasDestination_ = hasPath_ = arrived_ = false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  auto* driver = DriverOf(system_);
  if (!driver || !system_->runtime()) return false;
  Vector3 nearest;
  const auto& rt = *system_->runtime();
  // The floor is looked for before anything is dropped, so a Warp that finds none leaves the
  // agent's place and path as they were.
  if (!rt.Nearest(position, rt.PlacementExtents(radius, height), nearest)) return false;
  driver->ResetMove(*this);
  driver->Remove(*this);
  return driver->Place(*this, position, /*moveObject=*/true);
}

// A crowd index alone is not enough: the driver must exist too.
bool NavMeshAgent::isOnNavMesh() const {
  return crowdIndex_ >= 0 && DriverOf(system_);
}

bool NavMeshAgent::pathPending() const {
  auto* driver = DriverOf(system_);
  return driver && driver->PathPending(*this);
}

// Asks the driver at most once per frame and keeps the answer in mutable fields, so repeated calls
// are cheap. `remainingFrame_` starts at the largest 64-bit value, which no real frame reaches, so
// the first call does ask.
float NavMeshAgent::remainingDistance() const {
  auto* driver = DriverOf(system_);
  if (!driver) return hasDestination_ ? std::numeric_limits<float>::infinity() : 0.f;
  if (remainingFrame_ != Time::frameCount) {
    remaining_ = driver->RemainingDistance(*this);
    remainingFrame_ = Time::frameCount;
  }
  return remaining_;
}

std::vector<Vector3> NavMeshAgent::PathCorners() const {
  std::vector<Vector3> out;
  if (auto* driver = DriverOf(system_)) driver->Corners(*this, out);
  return out;
}

}  // namespace mc
