#include "game/missions/GoalPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace mc {

std::string GoalPointer::ArrowFor(Vector2 d) {
  static const char* const kArrows[] = {"→", "↗", "↑", "↖", "←", "↙", "↓", "↘"};
  if (glm::length(d) < 1e-6f) return kArrows[2];
  float angle = std::atan2(d.y, d.x) * math::Rad2Deg;  // 0 = right, 90 = up
  int sector = static_cast<int>(std::lround(angle / 45.f));
  return kArrows[((sector % 8) + 8) % 8];
}

std::string GoalPointer::DistanceText(float metres) {
  char text[32];
  if (metres < 1000.f)
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(metres)));
  else
    std::snprintf(text, sizeof text, "%.1f km", metres / 1000.f);
  return text;
}

GameObject* GoalPointer::Player() const {
  for (const Ref<GameObject>& p : players)
    if (p && p->activeInHierarchy()) return p.get();
  return nullptr;
}

Rect GoalPointer::Keep(const GameObject& shown, Vector2 screen) const {
  if (!ring) return {edgeMargin, edgeMargin, screen.x - 2 * edgeMargin, screen.y - 2 * edgeMargin};
  const Rect area = ring->screenRect();
  Vector2 half{0.f};
  if (auto* rt = shown.GetComponent<RectTransform>()) {
    const Rect own = rt->screenRect();
    half = {own.width * 0.5f, own.height * 0.5f};
  }
  // A ring smaller than what it holds keeps it at the ring's centre line.
  const float w = std::max(area.width - 2 * half.x, 0.f),
              h = std::max(area.height - 2 * half.y, 0.f);
  return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
}

void GoalPointer::Hide() {
  SetActive(edgeBadge, false);
  SetActive(overTag, false);
  goal_ = nullptr;
  inSight_ = false;
}

void GoalPointer::LateUpdate() {
  GameObject* player = Player();
  Camera* cam = Camera::main();
  // Nothing to point from, or another camera (a cut scene) is showing the picture.
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (!player || !cam || !map || !map->activeInHierarchy() || cameras.empty() ||
      cameras.back() != cam) {
    Hide();
    return;
  }
  const Vector3 from = player->transform().position();
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (MinimapMarker* m : MinimapMarker::live()) {
    if (!m->clampToEdge) continue;
    float d = math::Distance(from, m->transform().position());
    if (d < bestDistance) bestDistance = d, best = m->gameObject();
  }
  if (!best) {
    Hide();
    return;
  }
  goal_ = best;
  const std::string distance = DistanceText(bestDistance);

  // Where the goal appears, a little above its foot so the tag floats over the beam's base.
  const Vector3 aim = best->transform().position() + Vector3{0.f, 2.5f, 0.f};
  const Vector3 p = cam->WorldToScreenPoint(aim);
  const Vector2 size{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  const bool ahead = p.z > 0.f;
  inSight_ = ahead && p.x >= 0.f && p.x <= size.x && p.y >= 0.f && p.y <= size.y;

  if (inSight_) {
    SetActive(edgeBadge, false);
    SetActive(overTag, true);
    if (overDistance) overDistance->text = distance;
    const Rect keep = Keep(*overTag, size);
    if (auto* rt = overTag->GetComponent<RectTransform>())
      rt->SetScreenPosition({math::Clamp(p.x, keep.x, keep.x + keep.width),
                             math::Clamp(p.y + 40.f, keep.y, keep.y + keep.height)});
    return;
  }

  // Out of sight: from the screen's centre the way the goal lies from the camera, out to the
  // edge. A goal behind the camera is shown at the bottom, on its own side.
  const Rect keep = Keep(*edgeBadge, size);
  const Vector2 centre = keep.center();
  const Vector3 local = cam->transform().InverseTransformPoint(aim);
  Vector2 dir{local.x, local.y};
  if (!ahead) dir.y = -std::max(std::fabs(local.y), std::fabs(local.z));
  if (glm::length(dir) < 1e-3f) dir = {0.f, -1.f};
  const Vector2 half{keep.width * 0.5f, keep.height * 0.5f};
  const float scale = std::min(half.x / std::max(std::fabs(dir.x), 1e-3f),
                               half.y / std::max(std::fabs(dir.y), 1e-3f));
  const Vector2 at = centre + dir * scale;
  SetActive(overTag, false);
  SetActive(edgeBadge, true);
  if (edgeArrow) edgeArrow->text = ArrowFor(dir);
  if (edgeDistance) edgeDistance->text = distance;
  if (auto* rt = edgeBadge->GetComponent<RectTransform>()) rt->SetScreenPosition(at);
}

}  // namespace mc
