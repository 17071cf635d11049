/*
 * Works out how many screen pixels one layout unit takes and which canvases stand at the top of a
 * UI tree. The player's scale is kept in the world's local data, so it lasts as long as that
 * world, and scaleFactor multiplies it in. Enabled canvases join the world's live list, which
 * RootCanvases filters and sorts.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace mc {

namespace {
struct PlayerScale {
  float value = 1.f;
};
}  // namespace

void Canvas::SetPlayerScale(float scale) {
  if (World::exists()) World::current().Local<PlayerScale>().value = math::Clamp(scale, 0.5f, 2.f);
}

float Canvas::playerScale() {
  return World::exists() ? World::current().Local<PlayerScale>().value : 1.f;
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return 1.f;
  float rw = std::max(referenceResolution.x, 1.f), rh = std::max(referenceResolution.y, 1.f);
  float lw = std::log2(static_cast<float>(Screen::width) / rw);
  // Blending logarithms lets opposite stretches cancel: at 2560x360 against 1280x720 the two are 1
  // and -1, and a match of 0.5 gives exp2(0) = 1.
  float lh = std::log2(static_cast<float>(Screen::height) / rh);
  float m = math::Clamp01(matchWidthOrHeight);
  float scale = std::exp2(lw + (lh - lw) * m) * playerScale();
  // Comes after the player's scale so that it caps that too: 720 pixels with a minimum of 960
  // allow at most 0.75.
  if (minimumWidth > 0.f) scale = std::min(scale, static_cast<float>(Screen::width) / minimumWidth);
  return scale;
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  if (!World::exists()) return out;
  World::current().Live<Canvas>().ForEach([&](Canvas* c) {
    if (c->isRootCanvas()) out.push_back(c);
  });
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::OnEnable() {
  world().Live<Canvas>().Add(this, live_);
}
void Canvas::OnDisable() {
  live_.Leave();
}

}  // namespace mc
