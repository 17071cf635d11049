/*
 * Turns a requested pose into a limb clip that starts at once and a hip height that is reached
 * over time. Play picks both and works out a speed for the hips, which Update then applies frame
 * by frame until the height is met and the speed falls back to zero. SetPace acts on the clip of
 * the pose played last, so it belongs after Play.
 */
#include "game/citylife/PersonPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"

namespace mc {

const char* PersonPose::ClipOf(Pose pose) {
  switch (pose) {
    case Pose::Stand:
      return "idle";
    case Pose::Walk:
      return "walk";
    case Pose::Run:
      return "run";
    case Pose::Flee:
      return "flee";
    case Pose::Stumble:
      return "stumble";
    case Pose::Fall:
      return "fall";
    case Pose::Lie:
      return "lie";
    case Pose::Sit:
      return "sit";
    case Pose::Carried:
      return "carried";
    case Pose::HandsUp:
      return "handsUp";
  }
  return "idle";
}

float PersonPose::HipHeightOf(Pose pose) const {
  switch (pose) {
    case Pose::Fall:
    case Pose::Lie:
      return lyingHeight;
    case Pose::Sit:
      return sittingHeight;
    case Pose::Carried:
      return 0.f;
    default:
      return hipHeight;
  }
}

void PersonPose::Play(Pose pose, float fade) {
  pose_ = pose;
  const char* clip = ClipOf(pose);
  if (limbs) {
    if (fade > 0.f)
      limbs->CrossFade(clip, fade);
    else
      limbs->Play(clip);
  }
  if (!rootBone) return;
  Transform& hips = rootBone->transform();
  const float drop = std::fabs(hips.localPosition().y - HipHeightOf(pose));
  // A fall takes the hips down while the body tips over; other changes follow the blend.
  float over = fade;
  if (pose == Pose::Fall && limbs)
    if (AnimationState* s = limbs->State(clip)) over = std::max(fade, s->length());
  if (over <= 0.f) {
    Vector3 p = hips.localPosition();
    hips.SetLocalPosition({p.x, HipHeightOf(pose), p.z});
    hipSpeed_ = 0.f;
  } else {
    // From standing at 0.9 to sitting at 0.1 over a fade of 0.2 s gives 4 m/s; Update finds the
    // direction.
    hipSpeed_ = drop / over;
  }
}

void PersonPose::SetPace(float rate) {
  if (!limbs) return;
  if (AnimationState* s = limbs->State(ClipOf(pose_))) s->speed = std::max(0.f, rate);
}

void PersonPose::Update() {
  if (hipSpeed_ <= 0.f || !rootBone) return;
  Transform& hips = rootBone->transform();
  Vector3 p = hips.localPosition();
  const float target = HipHeightOf(pose_);
  p.y = math::MoveTowards(p.y, target, hipSpeed_ * Time::deltaTime);
  hips.SetLocalPosition(p);
  // The exact comparison relies on MoveTowards ending on the target itself, not merely near it.
  if (p.y == target) hipSpeed_ = 0.f;
}

}  // namespace mc
