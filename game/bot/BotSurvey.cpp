/*
 * Probes the scene with downward rays to tell how high a body must be to clear what lies ahead,
 * and whether a point rests on something. The pilots take the larger of this height and their
 * goal's, so minus infinity for a free way drops out.
 */
#include "game/bot/BotSurvey.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotSenses.h"

namespace mc {

namespace {
constexpr float kStep = 4.f;    // metres between the looks down along the way
constexpr float kHigh = 250.f;  // over everything in a city
constexpr float kNothing = -std::numeric_limits<float>::infinity();

bool PartOf(const Collider* c, const GameObject* body) {
  if (!c || !body) return false;
  const GameObject* o = c->gameObject();
  return o == body || o->transform().IsChildOf(&body->transform());
}

// The top of whatever stands at (x, z), other than the body itself.
float TopAt(float x, float z, const GameObject* body) {
  auto hits =
      Physics::RaycastAll({x, kHigh, z}, {0.f, -1.f, 0.f}, kHigh + 50.f,
                          Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true);
  for (const RaycastHit& h : hits)
    if (!PartOf(h.collider.get(), body)) return h.point.y;
  return kNothing;
}
}  // namespace

// The ray starts 0.5 m above the point and is 1 m long, so a surface up to half a metre above or
// below it counts.
bool BotSurvey::OnTheGround(const Vector3& point) {
  return Physics::Raycast(point + Vector3{0.f, 0.5f, 0.f}, {0.f, -1.f, 0.f}, 1.f,
                          Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
}

float BotSurvey::HeightToClear(const BotBody& body, const Vector3& goal) const {
  const Vector3 from = body.position;
  const float distance = bot::HorizontalDistance(from, goal);
  Vector3 along{goal.x - from.x, 0.f, goal.z - from.z};
  along = distance > 1e-3f ? along / distance : bot::ForwardOf(body.yaw);
  const Vector3 side{along.z, 0.f, -along.x};
  float need = kNothing;
  for (float s = 0.f; s <= distance - goalGround; s += kStep)
    for (float off : {-width, 0.f, width}) {
      const Vector3 p = from + along * s + side * off;
      const float top = TopAt(p.x, p.z, body.object);
      // What is further on demands less height now: a 20 m top 8 m ahead, with clearance 3 and
      // slope 0.84, needs 20 + 3 - 6.72 = 16.28 m.
      if (top != kNothing) need = std::max(need, top + clearance - climbSlope * s);
    }
  return need;
}

}  // namespace mc
