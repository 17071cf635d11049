#pragma once
// The bot flying the robot: over whatever stands between it and the goal, down a glide path
// onto the goal, and the stick let go at the distance the robot coasts to a stop. The stick
// sets the way it flies (sideways and back too, in the robot's and the camera's frame), the
// touch pad pitches the camera to climb or sink along it, as a player flies.
#include <string>

#include "engine/core/Math.h"

namespace mc {

struct BotBody;
class BotHands;

class FlightPilot {
 public:
  enum class Result { Flying, OverGoal };
  // One frame towards a point `hover` metres over `goal`; OverGoal once the robot hangs there,
  // within `reach` on the ground plane, nearly still, with the stick let go: ready to land.
  Result Step(const BotBody& body, const Vector3& goal, float reach, float hover, BotHands& hands);
  std::string State() const;

 private:
  void LearnCoasting(const BotBody& body, bool pushing);

  double surveyedAt_ = -1.0;
  Vector3 surveyedFrom_{0.f};
  float clearHeight_ = 0.f;
  // How fast the robot loses speed once the stick is let go, per second: first a guess, then
  // what it shows.
  float coastRate_ = 1.4f;
  bool pushedLast_ = true;
  float lastSpeed_ = 0.f;
  double lastAt_ = -1.0;
  float wantedClimb_ = 0.f;
  float pitchWanted_ = 0.f;
  Vector3 way_{0.f};        // the way on over the ground, kept right over the goal
  bool backwards_ = false;  // flying the way on backwards, the camera looking up
};

}  // namespace mc
