/*
 * Keeps the recent positions of an object, oldest first, and turns each point's age into a colour
 * and a width. Every LateUpdate ages the points, drops expired ones from the front, then moves the
 * last point onto the object. Enabling and disabling both empty the ribbon and join or leave the
 * world's list of live trails.
 */
#include "engine/render/Trail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

std::vector<Trail*> Trail::live() {
  return World::exists() ? World::current().Live<Trail>().Items() : std::vector<Trail*>{};
}

void Trail::OnEnable() {
  points_.clear();
  world().Live<Trail>().Add(this, live_);
}

void Trail::OnDisable() {
  points_.clear();
  live_.Leave();
}

void Trail::LateUpdate() {
  Simulate(Time::deltaTime);
}

void Trail::Simulate(float dt) {
  clock_ += dt;
  // Everything but the head ages; the head is where the object is now.
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) points_[i].age += dt;
  if (!emitting && !points_.empty()) points_.back().age += dt;
  const float life = std::max(time, 1e-3f);
  // Ages never rise from front to back, so the expired points form a prefix; if none is young
  // enough, the whole list goes.
  auto dead = std::find_if(points_.begin(), points_.end(),
                           [life](const TrailPoint& p) { return p.age < life; });
  points_.erase(points_.begin(), dead);

  if (emitting) {
    const Vector3 at = transform().position();
    if (points_.empty()) {
      // An anchor where the ribbon starts, and the head that follows the object.
      points_.push_back({at, 0.f, clock_});
      points_.push_back({at, 0.f, clock_});
    } else {
      // Expiry can leave only the head. Its copy becomes the fixed point that the head moves away
      // from.
      if (points_.size() == 1) points_.push_back(points_.back());
      TrailPoint& head = points_.back();
      head.position = at;
      head.age = 0.f;
      head.born = clock_;
      const TrailPoint& last = points_[points_.size() - 2];
      // The old head stays here as a fixed point and a new one takes over. With 0.12, a head 0.13
      // from its neighbour is frozen.
      if (glm::length(at - last.position) >= minVertexDistance)
        points_.push_back({at, 0.f, clock_});
    }
  }
  const std::size_t cap = static_cast<std::size_t>(std::max(maxPoints, 2));
  if (points_.size() > cap) points_.erase(points_.begin(), points_.end() - cap);
  if (points_.size() < 2) points_.clear();
}

float Trail::Fade(const TrailPoint& p) const {
  return math::Clamp01(p.age / std::max(time, 1e-3f));
}

float Trail::Pulse(const TrailPoint& p) const {
  if (pulseRate <= 0.f || pulseDepth <= 0.f) return 1.f;
  // Each point keeps the phase it was born with: bands ride along the ribbon as it fades.
  float wave = 0.5f + 0.5f * std::cos(6.2831853f * pulseRate * p.born);
  // At depth 0.35 the dimmest point (wave 0) keeps 0.65 of its alpha; WidthAt takes half that
  // loss, leaving 0.825 of the width.
  return 1.f - math::Clamp01(pulseDepth) * (1.f - wave);
}

Color Trail::ColorAt(const TrailPoint& p) const {
  float t = Fade(p), k = Pulse(p);
  Color c{startColor.r + (endColor.r - startColor.r) * t,
          startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t,
          startColor.a + (endColor.a - startColor.a) * t};
  c.a *= k;
  return c;
}

float Trail::WidthAt(const TrailPoint& p) const {
  float t = Fade(p);
  float w = startWidth + (endWidth - startWidth) * t;
  return std::max(w, 0.f) * (1.f - 0.5f * (1.f - Pulse(p)));
}

}  // namespace mc
