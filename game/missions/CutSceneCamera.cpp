/*
 * Flies the camera through its shots: a tween sequence moves the position while LateUpdate turns
 * the view. They share `shot_` and `blend_`, which the sequence writes and LateUpdate reads to mix
 * the previous and current look points.
 */
#include "game/missions/CutSceneCamera.h"

#include "engine/motion/Tween.h"
#include "game/state/CutScenes.h"

namespace mc {

Vector3 CutSceneCamera::LookPoint(int shot) const {
  const Shot& s = shots[static_cast<std::size_t>(shot)];
  return s.follow ? s.follow->transform().position() + Vector3{0.f, 1.f, 0.f} : s.lookAt;
}

void CutSceneCamera::OnEnable() {
  CutScenes::CameraOn();
  SetActive(letterbox, true);
  shot_ = 0;
  blend_ = 1.f;
  if (shots.empty()) return;
  transform().SetPosition(shots[0].position);
  moves_ = Sequence::Create(*this);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    const int index = static_cast<int>(i);
    const float seconds = std::max(shots[i].seconds, 0.01f);
    // Runs before the move appended next, so the look starts from the previous shot's point; at a
    // blend of 0.5 it is halfway to the new one.
    moves_.AppendCallback([this, index] {
      shot_ = index;
      blend_ = 0.f;
    });
    moves_.Append(Tween::MoveTo(transform(), shots[i].position, seconds).SetEase(ease));
    moves_.Join(
        Tween::Value(*this, 0.f, 1.f, seconds, [this](float t) { blend_ = t; }).SetEase(ease));
  }
  LateUpdate();
}

void CutSceneCamera::OnDisable() {
  moves_.Kill();
  SetActive(letterbox, false);
  CutScenes::CameraOff();
}

void CutSceneCamera::LateUpdate() {
  if (shots.empty()) return;
  const Vector3 from = LookPoint(std::max(shot_ - 1, 0));
  const Vector3 look = math::Lerp(from, LookPoint(shot_), blend_);
  const Vector3 ahead = look - transform().position();
  // A look point on the camera itself gives no direction, so the rotation stays as it was.
  if (glm::length(ahead) > 1e-3f) transform().SetRotation(math::LookRotation(ahead));
}

}  // namespace mc
