/*
 * Carries a distance along a Path from frame to frame and places the object there. Advance turns
 * frame time into metres, Travel spends them segment by segment, and Arrive turns or wraps the run
 * and raises the events. Handlers may call back into the mover in the middle of this, so
 * StartMove, Stop, Pause and Resume change `run_`, and Travel and Arrive abandon the frame's
 * remaining movement when they find it changed.
 */
#include "engine/motion/PathMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/MotionSystem.h"

namespace mc {

namespace {
// Summed frame times and distances fall a hair short of round values.
constexpr double kSlack = 1e-6;
// A runaway speed on a tiny loop must not hang the frame.
constexpr int kMaxArrivalsPerFrame = 100000;
}  // namespace

void PathMover::Start() {
  if (playOnStart) StartMove();
}

void PathMover::OnEnable() {
  Register();
}

void PathMover::OnDisable() {
  Unregister();
}

void PathMover::Register() {
  // Called from both OnEnable and StartMove, so this keeps the mover from being listed twice. The
  // second call gives a mover enabled before the system was there another chance.
  if (system_) return;
  if (World::exists()) system_ = World::current().FindSystem<MotionSystem>();
  if (system_) {
    system_->AddMover(this);
  } else if (!warned_) {
    warned_ = true;
    Log::Warning("PathMover on '" + gameObject()->name +
                 "': no MotionSystem in this world, so it does not move");
  }
}

void PathMover::Unregister() {
  if (system_) system_->RemoveMover(this);
  system_ = nullptr;
}

int PathMover::SegmentCount() const {
  return route_->closed() ? route_->pointCount() : route_->pointCount() - 1;
}

double PathMover::SegmentStart(int segment) const {
  return route_->DistanceOfPoint(segment);
}

double PathMover::SegmentEnd(int segment) const {
  return segment + 1 >= SegmentCount() ? route_->length() : route_->DistanceOfPoint(segment + 1);
}

void PathMover::StartMove() {
  ++run_;
  if (!path || path->empty()) {
    Log::Warning("PathMover on '" + gameObject()->name + "': no path to follow");
    moving_ = false;
    return;
  }
  if (!system_ && isActiveAndEnabled()) Register();
  // Sharing ownership keeps this run's path alive even when `path` is replaced halfway.
  route_ = path;
  distance_ = route_->Wrap(startDistance);
  // Picks the last segment that starts at or before the distance. With points at 0, 5 and 9 m on
  // an open path, starting at 5 m gives segment 1, so point 1 counts as already reached.
  segment_ = 0;
  while (segment_ + 1 < SegmentCount() && SegmentStart(segment_ + 1) <= distance_) ++segment_;
  currentPoint_ = segment_;
  direction_ = 1;
  moving_ = true;
  paused_ = false;
  pauseLeft_ = 0.0;
  heldFrame_ = Time::frameCount;
  PlaceAt(distance_);
  Face(0.f);
}

void PathMover::Stop() {
  ++run_;
  moving_ = false;
  paused_ = false;
}

void PathMover::Pause(float seconds) {
  if (!moving_) return;
  ++run_;
  paused_ = true;
  pauseLeft_ = seconds > 0.f ? seconds : -1.0;
  heldFrame_ = Time::frameCount;
}

void PathMover::Resume() {
  if (!moving_ || !paused_) return;
  ++run_;
  paused_ = false;
  pauseLeft_ = 0.0;
}

void PathMover::Advance(float dt) {
  if (!moving_ || !route_ || Time::frameCount == heldFrame_) return;
  double time = dt;
  if (paused_) {
    if (pauseLeft_ < 0.0) return;
    pauseLeft_ -= time;
    // With 0.010 s left and a frame of 0.016 s, pauseLeft_ drops to -0.006 and 0.006 s go into
    // moving.
    if (pauseLeft_ > kSlack) return;
    // The pause ended inside this frame: the rest of the frame is spent moving.
    time = std::max(0.0, -pauseLeft_);
    paused_ = false;
    pauseLeft_ = 0.0;
  }
  // A negative speed counts as 0; only `direction_` makes the mover go back.
  if (Travel(std::max(0.f, speed) * time)) {
    PlaceAt(distance_);
    Face(dt);
  }
}

// Each pass either ends inside a segment or arrives at its end and carries the rest over. From 4 m
// with 3 m to travel and a point at 5 m, it arrives after 1 m and goes on to 7 m. When the arrival
// limit is reached, the rest of the frame's travel is dropped.
bool PathMover::Travel(double travel) {
  const std::uint64_t run = run_;
  for (int arrivals = 0; arrivals < kMaxArrivalsPerFrame; ++arrivals) {
    const double stop = direction_ > 0 ? SegmentEnd(segment_) : SegmentStart(segment_);
    const double gap = std::max(0.0, (stop - distance_) * direction_);
    if (travel + kSlack < gap) {
      distance_ += travel * direction_;
      return true;
    }
    travel = std::max(0.0, travel - gap);
    distance_ = stop;
    bool ok;
    if (direction_ > 0) {
      const bool atEnd = segment_ + 1 >= SegmentCount();
      const int point = (segment_ + 1) % route_->pointCount();
      // Moves on before Arrive, so that handlers find the mover already on its next segment. At an
      // end of the path Arrive chooses the segment itself.
      if (!atEnd) ++segment_;
      ok = Arrive(point, atEnd);
    } else {
      const bool atEnd = segment_ == 0;
      const int point = segment_;
      if (!atEnd) --segment_;
      ok = Arrive(point, atEnd);
    }
    if (!ok || run_ != run) return false;
    if (!moving_) return true;  // a Once run ended here
  }
  return true;
}

bool PathMover::Arrive(int point, bool atEnd) {
  const std::uint64_t run = run_;
  currentPoint_ = point;
  // Must come before the wrap below, which sets `distance_` to 0: handlers then see the object at
  // the point it reached.
  PlaceAt(distance_);
  if (atEnd) {
    // Turn or wrap before telling anyone, so that handlers see the mover as it goes on.
    switch (loopType) {
      case LoopType::Once:
        moving_ = false;
        break;
      case LoopType::Loop:
        direction_ = 1;  // a run switched over from PingPong on its way back goes on forwards
        distance_ = 0.0;
        segment_ = 0;
        break;
      case LoopType::PingPong:
        direction_ = -direction_;
        segment_ = direction_ > 0 ? 0 : SegmentCount() - 1;
        break;
    }
  }
  pointReached(point);
  // A handler that stops, pauses, restarts or disables the mover here also suppresses
  // `endReached`.
  if (run_ != run || !isActiveAndEnabled()) return false;
  if (atEnd) {
    endReached();
    if (run_ != run || !isActiveAndEnabled()) return false;
  }
  return true;
}

void PathMover::PlaceAt(double distance) {
  transform().SetPosition(route_->PositionAt(static_cast<float>(distance)));
}

void PathMover::Face(float dt) {
  if (!orientToPath) return;
  // Going back, the way ahead is the segment behind the current place.
  float at = static_cast<float>(direction_ > 0 ? distance_ : distance_ - 1e-3);
  // At distance 0 on a closed path, the millimetre step back lands on the last segment; on an open
  // path the clamp below holds it at 0.
  if (direction_ < 0 && route_->closed() && at < 0.f) at += route_->length();
  Vector3 way = route_->DirectionAt(std::max(0.f, at)) * static_cast<float>(direction_);
  if (keepUpright) way.y = 0.f;
  // A vertical stretch leaves no heading once flattened, so the object keeps its rotation.
  if (glm::length(way) < 1e-5f) return;
  Quaternion target = math::LookRotation(way, math::Up);
  // StartMove passes a dt of 0, so a new run faces its way at once whatever the turn speed.
  if (turnSpeed > 0.f && dt > 0.f)
    transform().SetRotation(math::RotateTowards(transform().rotation(), target, turnSpeed * dt));
  else
    transform().SetRotation(target);
}

Vector3 PathMover::PointAhead(float metres) const {
  if (!route_) return transform().position();
  const double length = route_->length();
  double s = distance_ + static_cast<double>(metres) * direction_;
  switch (loopType) {
    case LoopType::Once:
      s = std::clamp(s, 0.0, length);
      break;
    case LoopType::Loop:
      s = std::fmod(s, length);
      if (s < 0.0) s += length;
      break;
    case LoopType::PingPong: {
      // Unfolds there and back into one lap of twice the length. With length 10, 5 m ahead of 8
      // going forwards is 13, which folds to 7; 5 m ahead of 3 going back is -2, then 18, which
      // folds to 2.
      double m = std::fmod(s, 2.0 * length);
      if (m < 0.0) m += 2.0 * length;
      s = m <= length ? m : 2.0 * length - m;
      break;
    }
  }
  return route_->PositionAt(static_cast<float>(s));
}

}  // namespace mc
