#include "engine/ui/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"

namespace mc {

std::vector<MinimapMarker*> MinimapMarker::live() {
  return World::exists() ? World::current().Live<MinimapMarker>().Items()
                         : std::vector<MinimapMarker*>{};
}
void MinimapMarker::OnEnable() {
  world().Live<MinimapMarker>().Add(this, live_);
}
void MinimapMarker::OnDisable() {
  live_.Leave();
}

GameObject* Minimap::followed() const {
  if (followIndex < 0 || followIndex >= static_cast<int>(followedObjects.size())) return nullptr;
  GameObject* o = followedObjects[static_cast<std::size_t>(followIndex)].get();
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool Minimap::MapPoint(const Vector3& world, const Rect& r, Vector2& out) const {
  GameObject* f = followed();
  Vector3 centre = f ? f->transform().position() : Vector3{0.f};
  Vector2 d{world.x - centre.x, world.z - centre.z};
  if (f && rotateWithTarget) {
    // Turn the world so that the followed object's heading points up the map.
    Vector3 fwd = f->transform().forward();
    float yaw = std::atan2(fwd.x, fwd.z);
    float c = std::cos(yaw), s = std::sin(yaw);
    d = Vector2{c * d.x - s * d.y, s * d.x + c * d.y};
  }
  float radius = std::max(worldRadius, 1e-3f);
  Vector2 n = d / radius;  // -1..1 across the map
  bool inside = std::max(std::fabs(n.x), std::fabs(n.y)) <= 1.f;
  float len = glm::length(n);
  if (len > 1.f) n /= len;
  out = r.center() + n * Vector2{r.width * 0.5f, r.height * 0.5f};
  return inside && len <= 1.f;
}

namespace {

// A box lies in the round map when its four corners do.
bool InsideRound(const Rect& box, const Rect& map) {
  const Vector2 centre = map.center();
  const Vector2 half{map.width * 0.5f, map.height * 0.5f};
  if (half.x <= 0.f || half.y <= 0.f) return false;
  for (float x : {box.x, box.x + box.width})
    for (float y : {box.y, box.y + box.height}) {
      const Vector2 n = (Vector2{x, y} - centre) / half;
      if (glm::dot(n, n) > 1.f) return false;
    }
  return true;
}

bool Crosses(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool Minimap::LabelRect(Vector2 point, float markerSize, Vector2 size, const Rect& map,
                        const std::vector<Rect>& taken, Rect& out) {
  const float gap = markerSize * 0.5f + 3.f;
  const float midY = point.y - size.y * 0.5f;
  const float midX = point.x - size.x * 0.5f;
  // Screen y grows downwards: above the dot is the smaller y.
  const Rect sides[] = {{point.x + gap, midY, size.x, size.y},
                        {point.x - gap - size.x, midY, size.x, size.y},
                        {midX, point.y - gap - size.y, size.x, size.y},
                        {midX, point.y + gap, size.x, size.y}};
  for (const Rect& side : sides) {
    if (!InsideRound(side, map)) continue;
    if (std::any_of(taken.begin(), taken.end(), [&](const Rect& t) { return Crosses(side, t); }))
      continue;
    out = side;
    return true;
  }
  return false;
}

std::vector<Minimap::PlacedLabel> Minimap::PlaceLabels(const Rect& map, float scale) const {
  std::vector<PlacedLabel> placed;
  if (!showLabels) return placed;
  std::vector<Rect> taken;
  GameObject* f = followed();
  for (MinimapMarker* m : MinimapMarker::live()) {
    if (m->label.empty() || m->gameObject() == f) continue;
    Vector2 at;
    if (!MapPoint(m->transform().position(), map, at)) continue;
    TextStyle style;
    style.pixelSize = m->labelSize * scale;
    style.wrap = false;
    TextMesh measured;
    if (!Fonts::Layout(m->label, style, Rect{0, 0, map.width, map.height}, measured)) continue;
    const Vector2 size{measured.size.x + 2.f * kLabelPad * scale, measured.size.y};
    Rect box;
    if (!LabelRect(at, m->size * scale, size, map, taken, box)) continue;
    taken.push_back(box);
    placed.push_back({m, box});
  }
  return placed;
}

}  // namespace mc
