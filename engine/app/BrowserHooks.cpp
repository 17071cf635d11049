// What the web page may ask the running game, for its browser test: where a control is on the
// canvas, whether an object is active, where an object stands, which scene is showing, what the
// last frame drew. The same targets as the scenario scripts (engine/harness/TargetFinder.h).
// Linked into the web programs only (cmake/web/WebBuild.cmake); called from JavaScript with
// Module.ccall.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/harness/TargetFinder.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

extern "C" {

// The control's rectangle in canvas pixels from the top left: out = x, y, width, height.
// 0 when no active control matches or it is not on a canvas.
EMSCRIPTEN_KEEPALIVE int mc_web_target_rect(const char* target, float* out) {
  if (!mc::World::exists() || !target) return 0;
  mc::GameObject* object = mc::FindTarget(target, false);
  if (!object) return 0;
  mc::UiLayout layout;
  if (!mc::RectTransform::LayoutOf(object, layout)) return 0;
  const mc::Rect r = layout.screen();
  out[0] = r.x;
  out[1] = static_cast<float>(mc::Screen::height) - (r.y + r.height);
  out[2] = r.width;
  out[3] = r.height;
  return 1;
}

// 1 when the object is active in the hierarchy, 0 when it is not, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int mc_web_target_active(const char* target) {
  if (!mc::World::exists() || !target) return -1;
  mc::GameObject* object = mc::FindTarget(target, true);
  if (!object) return -1;
  return object->activeInHierarchy() ? 1 : 0;
}

// The object's position in the world: out = x, y, z. 0 when there is none.
EMSCRIPTEN_KEEPALIVE int mc_web_target_position(const char* target, float* out) {
  if (!mc::World::exists() || !target) return 0;
  mc::GameObject* object = mc::FindTarget(target, true);
  if (!object) return 0;
  const mc::Vector3 p = object->transform().position();
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
  return 1;
}

// The active scene's name into out (capacity bytes, always terminated); its length.
EMSCRIPTEN_KEEPALIVE int mc_web_scene_name(char* out, int capacity) {
  if (capacity <= 0) return 0;
  const std::string name =
      mc::World::exists() ? mc::SceneManager::GetActiveScene().name() : std::string();
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

// The last drawn frame's draw calls, meshes drawn and UI elements into out[0..2]; 0 before
// any frame was drawn.
EMSCRIPTEN_KEEPALIVE int mc_web_frame_stats(float* out) {
  if (!mc::World::exists()) return 0;
  const mc::RenderSystem* render = mc::World::current().FindSystem<mc::RenderSystem>();
  if (!render) return 0;
  const mc::RenderSystem::Stats& s = render->lastFrameStats();
  out[0] = static_cast<float>(s.drawCalls);
  out[1] = static_cast<float>(s.meshesDrawn);
  out[2] = static_cast<float>(s.uiElements);
  return 1;
}

// Times the passes of the frames to come (each waits for the GPU, so frames run slower) while
// `on`; out[0..4] = the last frame's texture views, shadows, reflections, scene and UI in ms,
// each with the GPU's work finished. 0 before any frame was drawn.
EMSCRIPTEN_KEEPALIVE int mc_web_pass_times(int on, float* out) {
  if (!mc::World::exists()) return 0;
  mc::RenderSystem* render = mc::World::current().FindSystem<mc::RenderSystem>();
  if (!render) return 0;
  render->profilePasses = on != 0;
  const mc::RenderSystem::Stats& s = render->lastFrameStats();
  const float ms[] = {s.textureViewsMs, s.shadowMs, s.reflectionMs, s.sceneMs, s.uiMs};
  std::copy(std::begin(ms), std::end(ms), out);
  return 1;
}

}  // extern "C"
