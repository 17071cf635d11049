/*
 * Blends the parts of one rig between their stored robot and car poses over a fixed duration.
 * OnEnable rewinds the clock, chooses the rig and poses the first frame; Update then advances the
 * clock and turns the camera. Both go through Sample, which converts progress into motion,
 * reversed for toRobot, and hands it to Pose.
 */
#include "game/vehicles/TransformationEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace mc {

namespace {
// Starts and stops at rest, so parts that follow each other hand over without a jolt.
float Smooth(float t) {
  t = math::Clamp01(t);
  return t * t * (3.f - 2.f * t);
}
}  // namespace

void TransformationEffect::Pose(const Rig& rig, float motion) {
  for (const Tween& w : rig.tweens) {
    if (!w.object) continue;
    const float span = w.end - w.start;
    // Start 0.2 and end 0.6 at motion 0.3 give 0.25, eased to about 0.156. A part without a span
    // jumps at its start instead of dividing by zero.
    const float u = Smooth(span > 0.f ? (motion - w.start) / span : (motion < w.start ? 0.f : 1.f));
    const float bump = std::sin(3.14159265f * u);
    Transform& t = w.object->transform();
    t.SetLocalPosition(math::Lerp(w.robotPosition, w.carPosition, u) + w.arc * bump);
    t.SetLocalRotation(math::Slerp(w.robotRotation, w.carRotation, u) *
                       math::AngleAxis(w.foldDegrees * bump, w.foldAxis));
    const float scale = w.robotScale + (w.carScale - w.robotScale) * u;
    // The floor keeps the scale from reaching zero or below; at that size the part is switched off
    // anyway.
    t.SetLocalScale(Vector3{std::max(scale, kHidden)});
    w.object->SetActive(scale > kHidden);
  }
}

void TransformationEffect::Sample(float p) {
  if (rig_ < 0 || rig_ >= static_cast<int>(rigs.size())) return;
  const float motion = toRobot ? 1.f - p : p;
  // A glint as the motion passes the wheels coming out, whichever way it runs.
  if (sparks && (lastMotion_ < sparkAt) != (motion < sparkAt)) sparks->Emit(sparkCount);
  // Kept for the next call, so each crossing of sparkAt emits once and not on every frame after
  // it.
  lastMotion_ = motion;
  Pose(rigs[static_cast<std::size_t>(rig_)], motion);
}

void TransformationEffect::StartFromLivePose(Rig& rig) {
  if (!rig.live) return;
  for (Tween& w : rig.tweens) {
    if (w.limb.empty()) continue;
    // Overwrites the stored robot end of the tween; a limb that is not found keeps the pose it
    // had.
    if (const Transform* t = rig.live->transform().Find(w.limb)) {
      w.robotPosition = t->localPosition();
      w.robotRotation = t->localRotation();
    }
  }
}

void TransformationEffect::OnEnable() {
  elapsed_ = 0.f;
  // The same motion that Sample(0) computes, so the opening pose does not count as crossing
  // sparkAt.
  lastMotion_ = toRobot ? 1.f : 0.f;
  const int played = PlayerPrefs::GetInt("Active", 0);
  rig_ = played >= 0 && played < static_cast<int>(rigs.size()) ? played : 0;
  for (std::size_t i = 0; i < rigs.size(); ++i)
    if (rigs[i].root) rigs[i].root->SetActive(static_cast<int>(i) == rig_);
  // Has to come before Sample(0) below, or the first frame would show the stored pose.
  if (!toRobot && !rigs.empty()) StartFromLivePose(rigs[static_cast<std::size_t>(rig_)]);
  // Take over the view that is showing, before its camera goes.
  if (effectCamera) {
    const Camera* own = effectCamera->GetComponent<Camera>();
    const Camera* from = nullptr;
    // The highest depth wins, and among equals the later in the list.
    for (Camera* c : Camera::allCameras())
      if (c != own && (!from || c->depth >= from->depth)) from = c;
    if (from)
      effectCamera->transform().SetPositionAndRotation(from->transform().position(),
                                                       from->transform().rotation());
  }
  Sample(0.f);
}

void TransformationEffect::Update() {
  elapsed_ += Time::deltaTime;
  Sample(progress());
  if (effectCamera) {
    Transform& cam = effectCamera->transform();
    Quaternion look = math::LookRotation(transform().TransformPoint(focus) - cam.position());
    cam.SetRotation(math::Slerp(cam.rotation(), look, std::min(1.f, Time::deltaTime * 4.f)));
  }
}

}  // namespace mc
