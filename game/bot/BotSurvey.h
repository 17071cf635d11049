#pragma once
// The bot's look along its way, as a player sees the skyline: how high it must be now to clear
// everything between it and a goal.
#include "engine/core/Math.h"

namespace mc {

struct BotBody;

struct BotSurvey {
  float clearance = 3.f;   // metres over the top of anything on the way
  float climbSlope = 0.f;  // metres it can still climb per metre on (a wall further on counts less)
  float goalGround = 3.f;  // what stands this close to the goal is the goal's own ground
  float width = 2.f;       // metres either side of the way that are looked at too

  // The height the body must be at now; minus infinity when nothing stands on the way.
  float HeightToClear(const BotBody& body, const Vector3& goal) const;
  // Whether `point` sits on something (a pad, a street) rather than in the air (a ring).
  static bool OnTheGround(const Vector3& point);
};

}  // namespace mc
