/*
 * Decides whether a view draws something: six planes come from its view-projection matrix, and
 * bounds are tested as a sphere first, then, for scene items, as a world-space box.
 */
#include "engine/render/detail/GlScene.h"

#include <cmath>

namespace mc::detail {

Frustum::Frustum(const Matrix4& m) {
  Matrix4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  // Unit normals turn the plane equation into a distance in world units, which can be compared
  // with a radius.
  for (auto& p : planes) p /= glm::length(Vector3(p));
}

bool Frustum::Sees(const Vector3& c, float r) const {
  for (auto& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -r) return false;
  return true;
}

bool Frustum::SeesBox(const Vector3& c, const Vector3 (&axes)[3]) const {
  for (auto& p : planes) {
    Vector3 n(p);
    float r = std::fabs(glm::dot(n, axes[0])) + std::fabs(glm::dot(n, axes[1])) +
              std::fabs(glm::dot(n, axes[2]));
    if (glm::dot(n, c) + p.w < -r) return false;
  }
  return true;
}

bool View::Sees(const Frustum& frustum, const SceneItem& item) const {
  return Sees(frustum, item.centre, item.radius) && frustum.SeesBox(item.centre, item.halfAxes);
}

bool View::Sees(const Frustum& frustum, const Vector3& centre, float radius) const {
  if (!frustum.Sees(centre, radius)) return false;
  float d = glm::length(centre - eye);
  if (d - radius > maxDistance) return false;
  // Radius 1 at distance 100 with 1000 pixels per radian covers 20 pixels; with the eye inside the
  // sphere the test is skipped.
  if (minPixels > 0.f && d > radius && 2.f * radius / d * pixelsPerRadian < minPixels) return false;
  return true;
}

}  // namespace mc::detail
