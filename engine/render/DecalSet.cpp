/*
 * Keeps a bounded list of surface marks. Add appends a mark or moves a renewed one to the end, and
 * Simulate ages all of them by the same step, so the front stays the oldest. Disabling the set
 * drops its marks.
 */
#include "engine/render/DecalSet.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

namespace {
// The golden angle: successive marks turn far from each other.
constexpr float kSpinStep = 2.39996f;
}  // namespace

std::vector<DecalSet*> DecalSet::live() {
  return World::exists() ? World::current().Live<DecalSet>().Items() : std::vector<DecalSet*>{};
}

void DecalSet::OnEnable() {
  world().Live<DecalSet>().Add(this, live_);
}

void DecalSet::OnDisable() {
  decals_.clear();
  live_.Leave();
}

void DecalSet::Update() {
  Simulate(Time::deltaTime);
}

bool DecalSet::Add(const Vector3& point, const Vector3& normal, float size) {
  const float length = glm::length(normal);
  if (!(length > 1e-6f) || capacity <= 0) return false;
  const Vector3 n = normal / length;
  // A mark laid over a live one renews it: it goes to the end, as the newest.
  for (auto it = decals_.begin(); it != decals_.end(); ++it) {
    // A dot above 0.5 means normals less than 60 degrees apart, so marks on two walls of a square
    // corner stay separate.
    if (glm::length(it->position - point) < minSpacing && glm::dot(it->normal, n) > 0.5f) {
      Decal renewed = *it;
      renewed.age = 0.f;
      decals_.erase(it);
      decals_.push_back(renewed);
      return false;
    }
  }
  const auto cap = static_cast<std::size_t>(capacity);
  // Also trims after capacity was lowered: with 50 marks and a cap of 48, three go and the new one
  // makes 48.
  if (decals_.size() >= cap)
    decals_.erase(decals_.begin(),
                  decals_.begin() + static_cast<std::ptrdiff_t>(decals_.size() - cap + 1));
  decals_.push_back({point, n, size, 0.f, kSpinStep * static_cast<float>(laid_++)});
  return true;
}

void DecalSet::Simulate(float dt) {
  for (Decal& d : decals_) d.age += dt;
  decals_.erase(std::remove_if(decals_.begin(), decals_.end(),
                               [this](const Decal& d) { return d.age >= lifetime; }),
                decals_.end());
}

Color DecalSet::ColorOf(const Decal& d) const {
  // With the default 8 s life and 2 s fade, age 7 gives fade 0.5, and alpha 0.85 becomes 0.425.
  const float left = lifetime - d.age;
  const float fade = fadeTime > 0.f ? std::clamp(left / fadeTime, 0.f, 1.f) : 1.f;
  return {color.r, color.g, color.b, color.a * fade};
}

}  // namespace mc
