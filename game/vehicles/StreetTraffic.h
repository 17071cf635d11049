#pragma once
// The streets the traffic cars share: where the crossings are, which cars drive there, and who
// may drive into a crossing. A crossing takes cars coming from one way at a time (a queue
// follows its leader in); a car from another way waits at its edge, and the cars that have
// waited longest go next.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace mc {

class TrafficDriver;

class StreetTraffic : public Component {
 public:
  // The centre lines of the streets (x of those along Z, z of those along X) and their width,
  // kerb to kerb.
  void SetStreets(std::vector<float> alongZ, std::vector<float> alongX, float width);
  float streetWidth() const { return width_; }

  // The crossing a point lies in, or -1.
  int CrossingAt(const Vector3& point) const;
  Vector3 CrossingCentre(int crossing) const;
  int crossingCount() const { return static_cast<int>(xs_.size() * zs_.size()); }

  // The way a direction of travel points: 0 north (+Z), 1 east (+X), 2 south, 3 west.
  static int HeadingOf(const Vector3& direction);

  // Whether `driver`, coming in `heading`, may drive into `crossing` now.
  bool MayEnter(const TrafficDriver& driver, int crossing, int heading) const;

  // The drivers on the streets, in the order they joined.
  const std::vector<TrafficDriver*>& drivers() const { return drivers_; }
  void Join(TrafficDriver* driver);
  void Leave(TrafficDriver* driver);
  ~StreetTraffic() override;

 private:
  std::vector<float> xs_, zs_;
  float width_ = 14.f;
  std::vector<TrafficDriver*> drivers_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace mc
