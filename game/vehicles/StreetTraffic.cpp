/*
 * Decides which driver may enter a crossing in a grid of streets. SetStreets stores the sorted
 * centre lines from which crossings get their numbers, and MayEnter compares what the joined
 * drivers report about themselves. The list holds plain pointers it doesn't own, so a driver must
 * leave before it is destroyed.
 */
#include "game/vehicles/StreetTraffic.h"

#include <algorithm>
#include <cmath>

#include "game/vehicles/TrafficDriver.h"

namespace mc {

namespace {
// The index of the street whose width holds `v`, or -1.
int StreetAt(const std::vector<float>& centres, float v, float half) {
  for (std::size_t i = 0; i < centres.size(); ++i)
    if (std::fabs(v - centres[i]) < half) return static_cast<int>(i);
  return -1;
}
}  // namespace

void StreetTraffic::SetStreets(std::vector<float> alongZ, std::vector<float> alongX, float width) {
  xs_ = std::move(alongZ);
  zs_ = std::move(alongX);
  std::sort(xs_.begin(), xs_.end());
  std::sort(zs_.begin(), zs_.end());
  width_ = width;
}

int StreetTraffic::CrossingAt(const Vector3& point) const {
  const float half = width_ / 2;
  const int i = StreetAt(xs_, point.x, half);
  if (i < 0) return -1;
  const int j = StreetAt(zs_, point.z, half);
  if (j < 0) return -1;
  // With three entries in zs_, i = 2 and j = 1 give 7; CrossingCentre undoes this with 7 / 3 and 7
  // % 3.
  return i * static_cast<int>(zs_.size()) + j;
}

Vector3 StreetTraffic::CrossingCentre(int crossing) const {
  if (crossing < 0 || crossing >= crossingCount()) return Vector3{0.f};
  const int nz = static_cast<int>(zs_.size());
  return {xs_[static_cast<std::size_t>(crossing / nz)], 0.f,
          zs_[static_cast<std::size_t>(crossing % nz)]};
}

// Returns 0 for +z, 1 for +x, 2 for -z and 3 for -x; ties go to z, so a zero vector gives 0.
int StreetTraffic::HeadingOf(const Vector3& d) {
  if (std::fabs(d.z) >= std::fabs(d.x)) return d.z >= 0.f ? 0 : 2;
  return d.x >= 0.f ? 1 : 3;
}

// Drivers with the same heading may share a crossing. Between waiting drivers from different ways
// the earlier goes first, and join order settles equal times, so they don't both yield.
bool StreetTraffic::MayEnter(const TrafficDriver& driver, int crossing, int heading) const {
  const bool waiting = driver.waitingFor() == crossing;
  for (const TrafficDriver* other : drivers_) {
    if (other == &driver) continue;
    if (other->crossing() == crossing && other->crossingHeading() != heading) return false;
    if (other->waitingFor() != crossing || other->waitingHeading() == heading) continue;
    // Someone from another way waits there: they go first if they came first.
    if (!waiting) return false;
    if (other->waitingSince() < driver.waitingSince() ||
        (other->waitingSince() == driver.waitingSince() && other->joinOrder() < driver.joinOrder()))
      return false;
  }
  return true;
}

void StreetTraffic::Join(TrafficDriver* driver) {
  if (std::find(drivers_.begin(), drivers_.end(), driver) != drivers_.end()) return;
  // Numbers keep rising and aren't reused after Leave, which keeps that tie-break unambiguous.
  driver->order_ = nextOrder_++;
  drivers_.push_back(driver);
}

void StreetTraffic::Leave(TrafficDriver* driver) {
  std::erase(drivers_, driver);
}

StreetTraffic::~StreetTraffic() {
  for (TrafficDriver* d : drivers_) d->joined_ = false;
}

}  // namespace mc
