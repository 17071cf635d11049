#pragma once
// A perspective camera at its object's transform, looking along +Z. Screen points are pixels
// with the origin at the bottom left; their z is the distance in front of the camera.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/RenderTexture.h"

namespace mc {

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, DepthOnly };

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  // Cameras draw in increasing depth; a later one draws over an earlier one.
  float depth = 0.f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
  // Layers drawn by this camera.
  unsigned cullingMask = 0xffffffffu;
  // Draws into this texture instead of the screen (before the screen's cameras, without
  // shadows or reflections); its aspect follows the texture.
  RenderTexture::Ptr targetTexture;

  // The first live camera tagged "MainCamera", or null.
  static Camera* main();
  // Live cameras in drawing order.
  static std::vector<Camera*> allCameras();

  float aspect() const;
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const {
    return ScreenPointToRay(Vector3{screen, 0.f});
  }
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ViewportPointToRay(const Vector2& viewport) const {
    return ViewportPointToRay(Vector3{viewport, 0.f});
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LiveList<Camera>::Slot live_;
};

}  // namespace mc
