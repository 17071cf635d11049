#pragma once
// Drives a traffic car along its lane: up to its cruising speed, slower into bends, a safe
// distance behind the car ahead (looking down its own lane, measured once), and through the
// crossings in turn with the cars coming from other ways. It sets the path mover's speed, rolls
// the wheels and steers the front ones. While the car's TrafficController holds the mover it
// stands, and sets off again from standing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class CarModel;
class Path;
class PathMover;
class StreetTraffic;

class TrafficDriver : public Behaviour {
 public:
  Ref<PathMover> mover;
  Ref<CarModel> model;
  Ref<StreetTraffic> streets;
  float cruiseSpeed = 9.f;    // m/s
  float acceleration = 2.5f;  // m/s²
  float braking = 4.f;        // the deceleration it plans with, m/s²
  float cornering = 3.f;      // sideways acceleration it allows in bends, m/s²
  float standingGap = 2.f;    // bumper to bumper behind a standing car, m
  float steerRate = 120.f;    // degrees per second

  float speed() const { return speed_; }
  // The way it drives now (along its lane).
  const Vector3& direction() const { return direction_; }
  float halfLength() const;
  // The crossing it holds (approaching or in it), -1 for none.
  int crossing() const { return claim_; }
  int crossingHeading() const { return claimHeading_; }
  // The crossing it stands waiting at the edge of, -1 for none.
  int waitingFor() const { return waitingFor_; }
  int waitingHeading() const { return waitHeading_; }
  double waitingSince() const { return waitingSince_; }
  std::uint64_t joinOrder() const { return order_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class StreetTraffic;
  // Its lane measured out once, every metre or so: where, which way, how fast the bend there
  // may be taken, the crossing it lies in and, at the first point in one, how far in.
  struct LanePoint {
    Vector3 point, direction;
    float bendSpeed;
    int crossing;
    float into;
  };
  void Join();
  void MeasureLane(const Path& path);
  const LanePoint& At(float distance) const;
  void ReleasePassedCrossing();
  float SpeedLimit(float s0);
  void Steer(float s0);
  void Wait(int crossing, int heading);

  std::shared_ptr<const Path> measured_;
  const StreetTraffic* measuredStreets_ = nullptr;
  std::vector<LanePoint> lane_;
  float spacing_ = 1.f;
  Vector3 direction_{0.f, 0.f, 1.f};

  float speed_ = 0.f;
  float steer_ = 0.f;
  int claim_ = -1, claimHeading_ = -1;
  bool entered_ = false;
  int waitingFor_ = -1, waitHeading_ = -1;
  double waitingSince_ = 0.0;
  std::uint64_t order_ = 0;
  bool joined_ = false;
};

}  // namespace mc
