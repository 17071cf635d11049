/*
 * Moves the hips' local height at a steady rate towards a lying or standing target.
 */
#include "game/missions/KnockedDown.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace mc {

void KnockedDown::Awake() {
  animator_ = GetComponent<Animator>();
  if (hips) standingHeight_ = hips->transform().localPosition().y;
}

void KnockedDown::LateUpdate() {
  if (!hips || !animator_) return;
  const bool down = animator_->GetBool("Stumble");
  Vector3 p = hips->transform().localPosition();
  const float target = down ? lyingHeight : standingHeight_;
  // Hips standing at 0.9 with the default settings move (0.9 - 0.14) / 0.7, about 1.09 units a
  // second; the 0.01 floor prevents division by zero.
  const float speed = (standingHeight_ - lyingHeight) / std::max(secondsToFall, 0.01f);
  p.y = math::MoveTowards(p.y, target, speed * Time::deltaTime);
  hips->transform().SetLocalPosition(p);
}

}  // namespace mc
