#include "game/citylife/Pedestrian.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/motion/PathMover.h"
#include "game/citylife/PavementCrowd.h"
#include "game/services/GunfireNoise.h"

namespace mc {

namespace {
// How quickly a walker changes pace, m/s².
constexpr float kPaceChange = 6.f;
// The robot this close to the point a step ahead stops the walker.
constexpr float kRobotClearance = 1.3f;
// Gunfire must be this much nearer ahead than here before a runner turns back.
constexpr float kTurnMargin = 0.5f;
// Held up this long by the robot or by someone coming the other way, a walker turns back.
constexpr float kGiveWaySeconds = 1.5f;

float Flat(const Vector3& a, const Vector3& b) {
  return glm::length(Vector2{a.x - b.x, a.z - b.z});
}
}  // namespace

void Pedestrian::OnEnable() {
  GunfireNoise::OnGunfire += GunfireNoise::Gunfire(this, &Pedestrian::HearGunfire);
  Join();
}

void Pedestrian::Join() {
  if (crowd && !joined_) {
    crowd->Join(this);
    joined_ = true;
  }
}

void Pedestrian::OnDisable() {
  GunfireNoise::OnGunfire -= GunfireNoise::Gunfire(this, &Pedestrian::HearGunfire);
  if (crowd && joined_) crowd->Leave(this);
  joined_ = false;
}

float Pedestrian::Random01() {
  rng_ = rng_ * 1664525u + 1013904223u;
  return static_cast<float>(rng_ >> 8) / 16777216.f;
}

void Pedestrian::HearGunfire(const Vector3& position) {
  if (!mover || Flat(position, transform().position()) > fleeRadius) return;
  fleeLeft_ = fleeSeconds;
  state_ = State::Fleeing;
  // Away from the shots: back the way it came when going on would take it nearer.
  const Vector3 here = transform().position();
  if (Flat(mover->PointAhead(2.f), position) < Flat(here, position) - kTurnMargin) TurnAround();
}

void Pedestrian::TurnAround() {
  PathMover* m = mover.get();
  if (!m || !m->path || !forwardPath || !backwardPath) return;
  const bool forward = m->path == forwardPath;
  const std::shared_ptr<const Path> other = forward ? backwardPath : forwardPath;
  // Both ways start at the same corner, so a place on one is the length less on the other.
  const float there = m->path->length() - m->distance();
  m->path = other;
  m->startDistance = other->Wrap(there);
  m->StartMove();
}

void Pedestrian::Update() {
  Join();  // the crowd may have been handed over after it was switched on
  if (rng_ == 0) rng_ = seed * 2654435761u + 1u;
  PathMover* m = mover.get();
  if (!m || !m->moving()) return;
  const float dt = Time::deltaTime;
  if (untilStop_ < 0.f) untilStop_ = standEvery * (0.3f + Random01());
  switch (state_) {
    case State::Fleeing:
      fleeLeft_ -= dt;
      if (fleeLeft_ <= 0.f) state_ = State::Walking;
      break;
    case State::Walking:
      untilStop_ -= dt;
      if (untilStop_ <= 0.f && standFor > 0.f) {
        state_ = State::Standing;
        standLeft_ = standFor * (0.6f + 0.8f * Random01());
      }
      break;
    case State::Standing:
      standLeft_ -= dt;
      if (standLeft_ <= 0.f) {
        state_ = State::Walking;
        untilStop_ = standEvery * (0.5f + Random01());
      }
      break;
  }
  const float wanted = state_ == State::Fleeing   ? runSpeed
                       : state_ == State::Walking ? walkSpeed
                                                  : 0.f;
  bool facedDown = false;
  speed_ = math::MoveTowards(speed_, KeepClear(wanted, facedDown), kPaceChange * dt);
  m->speed = speed_;
  // Nobody waits for ever in front of the robot or face to face with someone: it turns back.
  giveWay_ = facedDown ? giveWay_ + dt : 0.f;
  if (giveWay_ > kGiveWaySeconds) {
    giveWay_ = 0.f;
    TurnAround();
  }
  ShowPose();
}

float Pedestrian::KeepClear(float wanted, bool& facedDown) {
  if (wanted <= 0.f || !crowd) return wanted;
  PathMover* m = mover.get();
  if (GameObject* robot = crowd->Player())
    if (Flat(robot->transform().position(), m->PointAhead(0.9f)) < kRobotClearance) {
      facedDown = true;
      return 0.f;
    }
  const float length = m->path->length();
  const auto& reverse = m->path == forwardPath ? backwardPath : forwardPath;
  for (const Pedestrian* other : crowd->walkers()) {
    if (other == this || !other->mover) continue;
    const PathMover* o = other->mover.get();
    if (o->path == m->path) {
      // Someone ahead going the same way: keep behind them.
      float gap = o->distance() - m->distance();
      if (gap < 0.f) gap += length;
      if (gap <= 0.f) continue;
      if (gap < personalSpace) return 0.f;
      if (gap < personalSpace + 1.5f) wanted = std::min(wanted, other->speed_);
    } else if (reverse && o->path == reverse) {
      // Someone coming the other way along the same line (it turned back): stop short of them.
      float gap = (length - o->distance()) - m->distance();
      if (gap < 0.f) gap += length;
      if (gap > 0.f && gap < personalSpace + 0.5f) {
        facedDown = true;
        return 0.f;
      }
    }
  }
  return wanted;
}

void Pedestrian::ShowPose() {
  PersonPose* p = pose.get();
  if (!p) return;
  using Pose = PersonPose::Pose;
  Pose want = Pose::Stand;
  float pace = 1.f;
  if (speed_ > 0.15f) {
    if (state_ == State::Fleeing && speed_ > 2.f) {
      want = Pose::Flee;
      pace = speed_ / kFleeClipPace;
    } else if (speed_ > 2.5f) {
      want = Pose::Run;
      pace = speed_ / kRunClipPace;
    } else {
      want = Pose::Walk;
      pace = speed_ / kWalkClipPace;
    }
  }
  if (p->pose() != want) p->Play(want, 0.25f);
  p->SetPace(pace);
}

}  // namespace mc
