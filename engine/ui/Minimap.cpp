/*
 * Converts between world points and points of a minimap rectangle, and builds ground rows and
 * marker names on that. MapPoint and WorldPoint share followed() for the centre and MapTurn for
 * the rotation, so a change to one must be mirrored in the other. GroundRow goes from screen to
 * world and asks the live grounds for colours; PlaceLabels goes from world to screen and tries
 * LabelRect for each name.
 */
#include "engine/ui/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/MapGround.h"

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

namespace {

// The heading's turn of the map (cos, sin), none when it does not turn.
Vector2 MapTurn(const Minimap& map) {
  GameObject* f = map.followed();
  if (!f || !map.rotateWithTarget) return {1.f, 0.f};
  const Vector3 fwd = f->transform().forward();
  // Yaw runs from +Z towards +X: a heading along +X gives (cos, sin) = (0, 1), with which MapPoint
  // turns the offset (1, 0) into (0, 1).
  const float yaw = std::atan2(fwd.x, fwd.z);
  return {std::cos(yaw), std::sin(yaw)};
}

}  // namespace

// An index out of range, an empty reference or an inactive object gives null; the map then centres
// on the world origin and does not turn.
GameObject* Minimap::followed() const {
  if (followIndex < 0 || followIndex >= static_cast<int>(followedObjects.size())) return nullptr;
  GameObject* o = followedObjects[static_cast<std::size_t>(followIndex)].get();
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool Minimap::MapPoint(const Vector3& world, const Rect& r, Vector2& out) const {
  GameObject* f = followed();
  Vector3 centre = f ? f->transform().position() : Vector3{0.f};
  Vector2 d{world.x - centre.x, world.z - centre.z};
  // Turn the world so that the followed object's heading points up the map.
  const Vector2 t = MapTurn(*this);
  d = Vector2{t.x * d.x - t.y * d.y, t.y * d.x + t.x * d.y};
  float radius = std::max(worldRadius, 1e-3f);
  Vector2 n = d / radius;  // -1..1 across the map
  bool inside = std::max(std::fabs(n.x), std::fabs(n.y)) <= 1.f;
  float len = glm::length(n);
  // Pulls a point beyond the rim back along its own direction: at radius 120 the offset (90, 120)
  // becomes (0.75, 1), length 1.25, so it is drawn at (0.6, 0.8) and the result is false.
  if (len > 1.f) n /= len;
  out = r.center() + n * Vector2{r.width * 0.5f, r.height * 0.5f};
  return inside && len <= 1.f;
}

Vector3 Minimap::WorldPoint(Vector2 screen, const Rect& r) const {
  GameObject* f = followed();
  const Vector3 centre = f ? f->transform().position() : Vector3{0.f};
  const Vector2 half{std::max(r.width * 0.5f, 1e-3f), std::max(r.height * 0.5f, 1e-3f)};
  const Vector2 d = (screen - r.center()) / half * std::max(worldRadius, 1e-3f);
  const Vector2 t = MapTurn(*this);
  // A rotation's inverse is its transpose, so the t.y terms have the opposite signs to those in
  // MapPoint.
  return {centre.x + t.x * d.x + t.y * d.y, 0.f, centre.z - t.y * d.x + t.x * d.y};
}

std::vector<Minimap::GroundSpan> Minimap::GroundRow(const Rect& r, float y, float step) const {
  std::vector<GroundSpan> spans;
  const std::vector<MapGround*> grounds = MapGround::live();
  // A step of zero would never advance the loop below.
  if (grounds.empty() || r.width <= 0.f || r.height <= 0.f || step <= 0.f) return spans;
  // The row's chord of the round map.
  const Vector2 c = r.center();
  const float ny = (y - c.y) / (r.height * 0.5f);
  if (std::fabs(ny) >= 1.f) return spans;
  // At ny = 0.6 the chord reaches 0.8 of the half width to each side. The check above keeps the
  // root's argument above zero.
  const float halfChord = r.width * 0.5f * std::sqrt(1.f - ny * ny);
  const float x0 = c.x - halfChord, x1 = c.x + halfChord;
  for (float x = x0; x < x1; x += step) {
    const Vector3 w = WorldPoint({std::min(x + step * 0.5f, x1), y}, r);
    const Color* colour = nullptr;
    // Where grounds overlap, the one enabled first gives the colour.
    for (const MapGround* g : grounds)
      if ((colour = g->ColorAt(w.x, w.z))) break;
    const float end = std::min(x + step, x1);
    if (!colour) continue;
    // Exact comparison works because `end` and the next x come from the same sum. After an
    // uncoloured gap they differ, so a new span starts.
    if (!spans.empty() && spans.back().x1 == x && spans.back().color == *colour)
      spans.back().x1 = end;
    else
      spans.push_back({x, end, *colour});
  }
  return spans;
}

namespace {

// A box lies in the round map when its four corners do.
bool InsideRound(const Rect& box, const Rect& map) {
  const Vector2 centre = map.center();
  const Vector2 half{map.width * 0.5f, map.height * 0.5f};
  if (half.x <= 0.f || half.y <= 0.f) return false;
  // Four corners are enough because an ellipse is convex.
  for (float x : {box.x, box.x + box.width})
    for (float y : {box.y, box.y + box.height}) {
      const Vector2 n = (Vector2{x, y} - centre) / half;
      if (glm::dot(n, n) > 1.f) return false;
    }
  return true;
}

// Strict comparisons let boxes that only share an edge pass as clear.
bool Crosses(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool Minimap::LabelRect(Vector2 point, float markerSize, Vector2 size, const Rect& map,
                        const std::vector<Rect>& taken, Rect& out) {
  // Half the marker plus 3 pixels: a marker of 10 puts the label 8 from its centre.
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
    // A marker beyond the rim gets no name, even though MapPoint still gives a clamped position.
    if (!MapPoint(m->transform().position(), map, at)) continue;
    TextStyle style;
    style.pixelSize = m->labelSize * scale;
    style.wrap = false;
    TextMesh measured;
    if (!Fonts::Layout(m->label, style, Rect{0, 0, map.width, map.height}, measured)) continue;
    const Vector2 size{measured.size.x + 2.f * kLabelPad * scale, measured.size.y};
    Rect box;
    if (!LabelRect(at, m->size * scale, size, map, taken, box)) continue;
    // Only placed boxes block later names, so earlier markers win the room.
    taken.push_back(box);
    placed.push_back({m, box});
  }
  return placed;
}

}  // namespace mc
