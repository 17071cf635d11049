#include "game/flow/CrossHair.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/combat/ChangeCrossHair.h"

namespace mc {

namespace {
// How fast a pulse settles (per second), and the brackets' spread when open and closed.
constexpr float kSettle = 6.f;
constexpr float kOpen = 1.f, kClosed = 0.7f;
}  // namespace

void CrossHair::OnEnable() {
  scale_ = 1.f;
  markerUntil_ = 0.0;
  SetActive(hitMarker, false);
}

void CrossHair::Pulse(bool kill) {
  scale_ = kill ? pulseScale * 1.3f : pulseScale;
  markerUntil_ = Time::unscaledTime + (kill ? hitMarkerSeconds * 3.f : hitMarkerSeconds);
  SetActive(hitMarker, true);
}

void CrossHair::LateUpdate() {
  // Over the aim point when it lies in front of the camera, else at the centre.
  Vector2 at{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f};
  if (Camera* camera = Camera::main(); camera && aimPoint) {
    const Vector3 p = camera->WorldToScreenPoint(aimPoint->transform().position());
    if (p.z > 0.f)
      at = {math::Clamp(p.x, 0.f, static_cast<float>(Screen::width)),
            math::Clamp(p.y, 0.f, static_cast<float>(Screen::height))};
  }
  if (auto* rect = GetComponent<RectTransform>()) rect->SetScreenPosition(at);

  scale_ = math::MoveTowards(scale_, 1.f, kSettle * (pulseScale - 1.f) * Time::unscaledDeltaTime);
  transform().SetLocalScale(Vector3{scale_, scale_, 1.f});
  if (markerUntil_ > 0.0 && Time::unscaledTime >= markerUntil_) {
    markerUntil_ = 0.0;
    SetActive(hitMarker, false);
  }
  if (brackets) {
    const float spread = detector && detector->isEnemyDetected ? kClosed : kOpen;
    brackets->transform().SetLocalScale(Vector3{spread, spread, 1.f});
  }
}

}  // namespace mc
