#include "game/frontend/RobotPortrait.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace mc {

void RobotPortrait::Update() {
  // Menus run in real time: a paused or slowed game leaves the showroom turning.
  clock_ += Time::unscaledDeltaTime;
  if (!model) return;
  float yaw = facing + sway * std::sin(clock_ * swaysPerSecond * 6.2831853f);
  model->transform().SetLocalRotation(math::Euler(0.f, yaw, 0.f));
}

}  // namespace mc
