/*
 * Converts points between world, viewport and screen space for a perspective view, and lists the
 * enabled cameras of the current world. The way out goes through the view and projection matrices;
 * the way back builds a view-space direction from the field of view and aspect instead of
 * inverting them. The screen functions only rescale by the screen size around the viewport ones.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace mc {

void Camera::OnEnable() {
  world().Live<Camera>().Add(this, live_);
}
void Camera::OnDisable() {
  live_.Leave();
}

Camera* Camera::main() {
  if (!World::exists()) return nullptr;
  return World::current().Live<Camera>().Find(
      [](Camera* c) { return c->CompareTag("MainCamera"); });
}

std::vector<Camera*> Camera::allCameras() {
  if (!World::exists()) return {};
  std::vector<Camera*> out = World::current().Live<Camera>().Items();
  // Stable, so cameras of equal depth keep their order in the live list.
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

float Camera::aspect() const {
  if (targetTexture)
    return static_cast<float>(targetTexture->width()) /
           static_cast<float>(std::max(targetTexture->height(), 1));
  return static_cast<float>(Screen::width) / static_cast<float>(std::max(Screen::height, 1));
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so a scaled parent does not distort the view.
  Matrix4 m = glm::translate(Matrix4{1.f}, t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
  // Keeps near above zero and far beyond it; equal planes would divide by zero in the projection.
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& w) const {
  Vector4 v = worldToCameraMatrix() * Vector4{w, 1.f};
  Vector4 c = projectionMatrix() * v;
  // A point level with the camera has w near 0 and lands at the viewport centre. Behind the camera
  // w is negative and x and y come out mirrored, so callers must check that z is positive.
  float iw = std::fabs(c.w) > 1e-8f ? 1.f / c.w : 0.f;
  return {(c.x * iw + 1.f) * 0.5f, (c.y * iw + 1.f) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& w) const {
  Vector3 v = WorldToViewportPoint(w);
  return {v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // With z at 1, multiplying by a distance gives the point at that depth. At 60 degrees and 16:9,
  // viewport (1, 0.5) becomes about (1.026, 0, 1).
  Vector3 local{(vp.x * 2.f - 1.f) * tanHalf * aspect(), (vp.y * 2.f - 1.f) * tanHalf, 1.f};
  const Transform& t = transform();
  Quaternion q = t.rotation();
  Vector3 dir = glm::normalize(q * local);
  Ray r;
  // Uses the unnormalised vector, so the ray starts on the near plane and not on a sphere around
  // the camera.
  r.origin = t.position() + q * (local * nearClipPlane);
  r.direction = dir;
  return r;
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
  return ViewportPointToRay(Vector3{s.x / static_cast<float>(Screen::width),
                                    s.y / static_cast<float>(Screen::height), 0.f});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  Vector3 local{(vp.x * 2.f - 1.f) * tanHalf * aspect(), (vp.y * 2.f - 1.f) * tanHalf, 1.f};
  const Transform& t = transform();
  // The z of vp is depth along the camera's forward axis, not length along the ray, which matches
  // what WorldToViewportPoint returns.
  return t.position() + t.rotation() * (local * vp.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  return ViewportToWorldPoint(Vector3{s.x / static_cast<float>(Screen::width),
                                      s.y / static_cast<float>(Screen::height), s.z});
}

}  // namespace mc
