/*
 * Projects world positions onto the map rectangle, finds room for marker labels, and keeps enabled
 * markers in the current world's live list. MapPoint asks followed() for the centre and falls back
 * to the world origin.
 */
#include "engine/ui/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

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

// Null for an index out of range, a missing object or an inactive one.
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
    // Facing +x gives a yaw of 90 degrees, so a point 10 metres ahead, (10, 0), turns into (0,
    // 10), straight up.
    d = Vector2{c * d.x - s * d.y, s * d.x + c * d.y};
  }
  float radius = std::max(worldRadius, 1e-3f);
  Vector2 n = d / radius;  // -1..1 across the map
  bool inside = std::max(std::fabs(n.x), std::fabs(n.y)) <= 1.f;
  float len = glm::length(n);
  // Clamps to the circle inside the map, or an ellipse if it is not square.
  if (len > 1.f) n /= len;
  out = r.center() + n * Vector2{r.width * 0.5f, r.height * 0.5f};
  return inside && len <= 1.f;
}

bool Minimap::LabelRect(Vector2 point, float markerSize, Vector2 size, const Rect& map, Rect& out) {
  const float gap = markerSize * 0.5f + 3.f;
  float y = point.y - size.y * 0.5f;
  if (y < map.y || y + size.y > map.y + map.height) return false;
  Rect right{point.x + gap, y, size.x, size.y};
  Rect left{point.x - gap - size.x, y, size.x, size.y};
  // On a map from 0 to 200, a 40-wide label with gap 8 at x 170 would end at 218, so it goes left,
  // at 122.
  if (right.x + right.width <= map.x + map.width) {
    out = right;
    return true;
  }
  if (left.x >= map.x) {
    out = left;
    return true;
  }
  return false;
}

}  // namespace mc
