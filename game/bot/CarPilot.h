#pragma once
// The bot flying the car: the direction pad turns it onto the goal and pushes it on, the lift
// slider climbs over what stands on the way and sinks it to the goal's height as it nears, as a
// player flies the car through its check-point rings.
#include <string>

#include "engine/core/Math.h"

namespace mc {

struct BotBody;
struct BotControls;
class BotHands;

class CarPilot {
 public:
  // One frame towards `goal`; true once the car is within `reach` metres of it, or, to `land`,
  // once it has come down within `reach` of it on the ground plane and stopped sinking.
  bool Step(const BotBody& body, const Vector3& goal, float reach, bool land,
            const BotControls& controls, BotHands& hands);
  std::string State() const;

 private:
  void MoveLift(const BotControls& controls, BotHands& hands, float wanted);

  double surveyedAt_ = -1.0;
  float clearHeight_ = 0.f;
  float wantedHeight_ = 0.f;
  float lift_ = -1.f;  // where the bot's finger holds the lift slider
  double liftMovedAt_ = -1.0;
  double settledSince_ = -1.0;
};

}  // namespace mc
