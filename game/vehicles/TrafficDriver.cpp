#include "game/vehicles/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/motion/PathMover.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/StreetTraffic.h"

namespace mc {

namespace {
// Metres between the measured points of a lane.
constexpr float kSpacing = 1.f;
// Braking harder than planned when something turns up close ahead.
constexpr float kHardBraking = 12.f;
// Half the width of a lane, as far as the car ahead may be off its path.
constexpr float kLaneHalf = 1.3f;
// Where it stops short of a crossing it may not enter.
constexpr float kStopShort = 0.3f;
constexpr float kMaxSteer = 35.f;
constexpr float kNoBend = 1e9f;

// The speed it may have now to be down to `end` after `distance` metres of planned braking.
float Allowed(float end, float distance, float braking) {
  return std::sqrt(end * end + 2.f * braking * std::max(0.f, distance));
}
}  // namespace

float TrafficDriver::halfLength() const {
  return model ? model->length / 2 : 2.2f;
}

void TrafficDriver::OnEnable() {
  Join();
}

void TrafficDriver::Join() {
  if (streets && !joined_) {
    streets->Join(this);
    joined_ = true;
  }
}

void TrafficDriver::OnDisable() {
  if (streets && joined_) streets->Leave(this);
  joined_ = false;
  claim_ = claimHeading_ = waitingFor_ = waitHeading_ = -1;
  entered_ = false;
}

void TrafficDriver::MeasureLane(const Path& path) {
  measured_ = mover->path;
  measuredStreets_ = streets.get();
  const int n = std::max(2, static_cast<int>(std::ceil(path.length() / kSpacing)));
  spacing_ = path.length() / static_cast<float>(n);
  lane_.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const float s = spacing_ * static_cast<float>(k);
    LanePoint& p = lane_[static_cast<std::size_t>(k)];
    p.point = path.PositionAt(s);
    p.direction = path.DirectionAt(s);
    p.crossing = measuredStreets_ ? measuredStreets_->CrossingAt(p.point) : -1;
  }
  for (int k = 0; k < n; ++k) {
    LanePoint& p = lane_[static_cast<std::size_t>(k)];
    const LanePoint& next = lane_[static_cast<std::size_t>((k + 1) % n)];
    const float turn = math::Angle(p.direction, next.direction) * math::Deg2Rad / spacing_;
    p.bendSpeed = turn > 1e-3f ? std::sqrt(cornering / turn) : kNoBend;
    // Where the lane enters a crossing, to a centimetre: cars stop short of its edge.
    p.into = 0.f;
    const LanePoint& prev = lane_[static_cast<std::size_t>((k + n - 1) % n)];
    if (p.crossing >= 0 && prev.crossing != p.crossing) {
      float out = spacing_ * static_cast<float>(k - 1), in = spacing_ * static_cast<float>(k);
      for (int i = 0; i < 8; ++i) {
        const float mid = (out + in) / 2;
        (measuredStreets_->CrossingAt(path.PositionAt(path.Wrap(mid))) == p.crossing ? in : out) =
            mid;
      }
      p.into = spacing_ * static_cast<float>(k) - in;
    }
  }
}

const TrafficDriver::LanePoint& TrafficDriver::At(float distance) const {
  const int n = static_cast<int>(lane_.size());
  int k = static_cast<int>(std::floor(distance / spacing_ + 0.5f)) % n;
  if (k < 0) k += n;
  return lane_[static_cast<std::size_t>(k)];
}

void TrafficDriver::Update() {
  Join();  // the streets may have been handed over after it was switched on
  PathMover* m = mover.get();
  if (!m || !m->path || !m->moving()) return;
  if (m->path != measured_ || streets.get() != measuredStreets_) MeasureLane(*m->path);
  const float s0 = m->distance();
  direction_ = At(s0).direction;
  if (m->paused()) {
    // Held by its controller: it sets off again from standing when let go.
    speed_ = 0.f;
    m->speed = 0.f;
    if (model) model->SetRollingSpeed(0.f);
    return;
  }
  ReleasePassedCrossing();
  const float limit = SpeedLimit(s0);
  const float dt = Time::deltaTime;
  speed_ = limit < speed_ ? std::max(limit, speed_ - kHardBraking * dt)
                          : std::min(limit, speed_ + acceleration * dt);
  m->speed = speed_;
  if (model) {
    model->SetRollingSpeed(speed_);
    Steer(s0);
  }
}

void TrafficDriver::ReleasePassedCrossing() {
  if (claim_ < 0 || !streets) return;
  const Vector3 here = transform().position(), ahead = direction_ * halfLength();
  const bool inside = streets->CrossingAt(here) == claim_ ||
                      streets->CrossingAt(here + ahead) == claim_ ||
                      streets->CrossingAt(here - ahead) == claim_;
  if (inside) {
    entered_ = true;
  } else if (entered_) {
    claim_ = claimHeading_ = -1;
    entered_ = false;
  }
}

void TrafficDriver::Wait(int crossing, int heading) {
  if (waitingFor_ != crossing || waitHeading_ != heading) {
    waitingFor_ = crossing;
    waitHeading_ = heading;
    waitingSince_ = Time::time;
  }
}

float TrafficDriver::SpeedLimit(float s0) {
  const float half = halfLength();
  float limit = std::max(0.f, cruiseSpeed);
  const float stopping = speed_ * speed_ / (2.f * braking);
  const float reach = stopping + half + standingGap + 6.f;
  // The measured point nearest the car, and how far ahead of the car it lies.
  const float first = std::round(s0 / spacing_) * spacing_ - s0;
  const int count = static_cast<int>(reach / spacing_) + 1;

  // Bends: slow enough to take each one ahead.
  for (int k = 0; k < count; ++k) {
    const float ahead = first + spacing_ * static_cast<float>(k);
    const float bend = At(s0 + ahead).bendSpeed;
    if (bend < kNoBend) limit = std::min(limit, Allowed(bend, ahead, braking));
  }

  StreetTraffic* st = streets.get();
  if (!st) return limit;

  // The next crossing: drive in when it may, else stop at its edge.
  bool crossingAhead = false;
  for (int k = 0; k < count; ++k) {
    const float ahead = first + spacing_ * static_cast<float>(k);
    const LanePoint& at = At(s0 + ahead);
    if (at.crossing < 0 || at.crossing == claim_) continue;
    crossingAhead = true;
    const float edge = ahead - at.into - half - kStopShort;
    if (edge > stopping + 3.f) {
      waitingFor_ = waitHeading_ = -1;  // not near enough to matter yet
      break;
    }
    const int heading = StreetTraffic::HeadingOf(at.direction);
    if (claim_ < 0 && st->MayEnter(*this, at.crossing, heading)) {
      claim_ = at.crossing;
      claimHeading_ = heading;
      entered_ = false;
      waitingFor_ = waitHeading_ = -1;
    } else {
      Wait(at.crossing, heading);
      limit = std::min(limit, Allowed(0.f, edge, braking));
    }
    break;
  }
  if (!crossingAhead) waitingFor_ = waitHeading_ = -1;

  // The car ahead on the same way: keep the distance it takes to stop behind it.
  const Vector3 here = transform().position();
  for (const TrafficDriver* other : st->drivers()) {
    if (other == this || !other->isActiveAndEnabled()) continue;
    const Vector3 there = other->transform().position();
    if (glm::length(there - here) > reach + other->halfLength() + 2.f) continue;
    for (int k = 0; k < count; ++k) {
      const float ahead = first + spacing_ * static_cast<float>(k);
      const LanePoint& at = At(s0 + ahead);
      const Vector3 rel = there - at.point;
      const float along = glm::dot(rel, at.direction);
      if (std::fabs(along) > spacing_ * 0.5f + 0.05f) continue;
      if (glm::length(rel - along * at.direction) > kLaneHalf) continue;
      if (glm::dot(other->direction_, at.direction) < 0.3f) continue;
      const float gapAhead = ahead + along;
      if (gapAhead > 0.05f) {
        const float gap = gapAhead - half - other->halfLength() - standingGap;
        limit = std::min(limit, gap <= 0.f ? 0.f : Allowed(other->speed_, gap, braking));
      }
      break;
    }
  }
  return limit;
}

void TrafficDriver::Steer(float s0) {
  const float target =
      math::Clamp(math::SignedAngle(direction_, At(s0 + model->wheelBase).direction, math::Up),
                  -kMaxSteer, kMaxSteer);
  steer_ = math::MoveTowards(steer_, target, steerRate * Time::deltaTime);
  model->SetSteerAngle(steer_);
}

}  // namespace mc
