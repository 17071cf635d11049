#include "game/bot/WalkPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotSenses.h"

namespace mc {

namespace {
constexpr double kReplanEvery = 1.0;        // seconds: the way is looked for again this often
constexpr float kCornerPassed = 0.8f;       // metres from a corner that count as past it
constexpr float kOffMeshSearch = 4.f;       // metres round a point to find the mesh
constexpr float kTurnDegreesAtFull = 20.f;  // a heading error this large turns at full drag
constexpr float kSlowDownWithin = 2.5f;     // metres before the goal where the stick eases off
constexpr float kSlowest = 0.35f;           // the least stick while walking
constexpr double kProgressWindow = 1.5;     // seconds over which a walk must make headway
constexpr float kProgressNeeded = 0.4f;     // metres of headway in that time
constexpr double kSidestepFor = 0.8;        // seconds of stepping aside when blocked
}  // namespace

void WalkPilot::Plan(const Vector3& from, const Vector3& goal) {
  plannedAt_ = Time::time;
  plannedFor_ = goal;
  path_ = NavMeshPath{};
  NavMeshHit a, b;
  onMesh_ = NavMesh::SamplePosition(from, a, kOffMeshSearch) &&
            NavMesh::SamplePosition(goal, b, kOffMeshSearch) &&
            NavMesh::CalculatePath(a.position, b.position, path_);
}

Vector3 WalkPilot::NextCorner(const Vector3& here, const Vector3& goal) const {
  // Off the mesh (or no mesh): straight for the goal.
  if (!onMesh_ || path_.corners.size() < 2) return goal;
  for (std::size_t i = 1; i + 1 < path_.corners.size(); ++i)
    if (bot::HorizontalDistance(here, path_.corners[i]) > kCornerPassed) {
      // Past a corner that is already behind on the way to the next one, go on.
      return path_.corners[i];
    }
  return goal;
}

void WalkPilot::WatchProgress(const Vector3& here) {
  const double now = Time::time;
  if (lastSpotAt_ < 0.0) {
    lastSpot_ = here;
    lastSpotAt_ = now;
    return;
  }
  if (bot::HorizontalDistance(here, lastSpot_) >= kProgressNeeded) {
    lastSpot_ = here;
    lastSpotAt_ = now;
    stuckSince_ = -1.0;
    sidesteps_ = 0;
    return;
  }
  if (now - lastSpotAt_ < kProgressWindow) return;
  // Blocked: step aside, to one side and then the other, and look for the way again.
  if (stuckSince_ < 0.0) stuckSince_ = lastSpotAt_;
  sidestepSide_ = (sidesteps_ % 2 == 0) ? 1.f : -1.f;
  ++sidesteps_;
  sidestepUntil_ = now + kSidestepFor;
  lastSpot_ = here;
  lastSpotAt_ = now;
  plannedAt_ = -1.0;
}

bool WalkPilot::Step(const BotBody& body, const Vector3& goal, float reach, BotHands& hands) {
  const Vector3 here = body.position;
  const float left = bot::HorizontalDistance(here, goal);
  if (left <= reach) {
    hands.Stick(Vector2{0.f});
    hands.Look(Vector2{0.f});
    lastSpotAt_ = -1.0;
    return true;
  }
  if (plannedAt_ < 0.0 || Time::time - plannedAt_ >= kReplanEvery ||
      bot::HorizontalDistance(plannedFor_, goal) > 1.f)
    Plan(here, goal);
  WatchProgress(here);

  const Vector3 next = NextCorner(here, goal);
  const float error = math::DeltaAngle(body.yaw, bot::Bearing(here, next));
  const float r = glm::radians(error);
  // The stick points where the robot must go, in its own frame; the pad turns it that way.
  Vector2 stick{std::sin(r), std::cos(r)};
  if (Time::time < sidestepUntil_) stick = Vector2{sidestepSide_, -0.3f};
  stick *= std::clamp(left / kSlowDownWithin, kSlowest, 1.f);
  hands.Stick(stick);
  hands.Look(Vector2{std::clamp(error / kTurnDegreesAtFull, -1.f, 1.f), 0.f});
  return false;
}

std::string WalkPilot::State() const {
  char line[160];
  std::snprintf(line, sizeof line, "walking%s%s", onMesh_ ? " along the streets" : " straight",
                stuckSince_ >= 0.0 ? ", blocked" : "");
  if (stuckSince_ >= 0.0) {
    char more[64];
    std::snprintf(more, sizeof more, " for %.1f s", Time::time - stuckSince_);
    return std::string(line) + more;
  }
  return line;
}

}  // namespace mc
