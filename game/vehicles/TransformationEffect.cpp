#include "game/vehicles/TransformationEffect.h"

#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace mc {

namespace {
float Smooth(float t) {
  t = math::Clamp01(t);
  return t * t * (3.f - 2.f * t);
}
// 0 outside [a, b], a single smooth bump inside.
float Bump(float t, float a, float b) {
  if (t <= a || t >= b) return 0.f;
  return std::sin(3.14159265f * (t - a) / (b - a));
}
}  // namespace

void TransformationEffect::OnEnable() {
  elapsed_ = 0.f;
  swapped_ = false;
  int robot = PlayerPrefs::GetInt("Active", 0);
  if (robot >= 0 && robot < static_cast<int>(robotPalettes.size())) {
    const Palette& p = robotPalettes[robot];
    for (auto& piece : robotPieces)
      if (piece.renderer)
        piece.renderer->material.color =
            piece.role == 0   ? p.body
            : piece.role == 1 ? p.trim
            : piece.role == 2 ? p.glow
                              : Color{p.trim.r * 0.45f, p.trim.g * 0.45f, p.trim.b * 0.45f, 1.f};
  }
  // Take over the view that is showing, before its camera goes.
  if (effectCamera) {
    const Camera* own = effectCamera->GetComponent<Camera>();
    const Camera* from = nullptr;
    for (Camera* c : Camera::allCameras())
      if (c != own && (!from || c->depth >= from->depth)) from = c;
    if (from)
      effectCamera->transform().SetPositionAndRotation(from->transform().position(),
                                                       from->transform().rotation());
  }
  Pose(0.f);
}

void TransformationEffect::Update() {
  elapsed_ += Time::deltaTime;
  Pose(progress());
  if (effectCamera) {
    Transform& cam = effectCamera->transform();
    Quaternion look = math::LookRotation(transform().TransformPoint(focus) - cam.position());
    cam.SetRotation(math::Slerp(cam.rotation(), look, std::min(1.f, Time::deltaTime * 4.f)));
  }
}

void TransformationEffect::Pose(float t) {
  const float u = Smooth(t);
  const bool after = t >= 0.5f;
  if (after && !swapped_ && sparks) sparks->Emit(sparkCount);
  swapped_ = after;
  for (Part& p : parts) {
    if (!p.object) continue;
    // Each part folds in on a small arc, shrinks into the flash and unfolds on the other side.
    Vector3 at = math::Lerp(p.fromPosition, p.toPosition, u) +
                 Vector3{0.f, 0.5f * std::sin(3.14159265f * u), 0.f};
    p.object->transform().SetLocalPosition(at);
    Quaternion fold = math::AngleAxis(p.foldDegrees * std::sin(3.14159265f * u), p.foldAxis);
    p.object->transform().SetLocalRotation(math::Slerp(p.fromRotation, p.toRotation, u) * fold);
    float size = after ? 0.45f + 0.55f * Smooth((t - 0.5f) * 2.f) : 1.f - 0.55f * Smooth(t * 2.f);
    if (p.before) {
      p.before->SetActive(!after);
      p.before->transform().SetLocalScale(Vector3{size});
    }
    if (p.after) {
      p.after->SetActive(after);
      p.after->transform().SetLocalScale(Vector3{size});
    }
  }
  if (flash) {
    float f = Bump(t, 0.3f, 0.8f);
    flash->SetActive(f > 0.f);
    flash->transform().SetLocalScale(Vector3{0.2f + flashSize * f});
    if (auto* r = flash->GetComponent<MeshRenderer>()) r->material.color.a = 0.9f * f;
  }
}

}  // namespace mc
