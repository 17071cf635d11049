#pragma once
// A small scene drawn through the offscreen GL context, with helpers to look at its pixels
// (tests of the renderer's passes). Skips when the machine has no GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

struct Pixel {
  int r, g, b;
  int sum() const { return r + g + b; }
};

class GlScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    RenderSettings::Reset();
    platform = Platform::Create(
        {.headless = true, .frames = true, .width = kWidth, .height = kHeight, .gles = gles});
    if (!platform->hasGpu()) GTEST_SKIP() << "no GL context: " << platform->error();
    platform->Install(tw.world);
    // Every frame, as in a played window: what the renderer keeps from frame to frame (the
    // shadow cache) only comes about over drawn frames.
    render().drawEveryFrame = true;
  }
  void TearDown() override { platform.reset(); }

  RenderSystem& render() { return platform->render(); }

  Camera* MakeCamera(const Vector3& at, const Vector3& lookAt) {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    cam->transform().SetPosition(at);
    cam->transform().LookAt(lookAt);
    return c;
  }
  Light* MakeSun(const Vector3& euler) {
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles(euler);
    return sun->AddComponent<Light>();
  }
  MeshRenderer* MakeBox(const char* name, const Vector3& at, const Vector3& size, Color c) {
    auto* box = GameObject::Create(name);
    box->transform().SetPosition(at);
    return box->AddComponent<MeshRenderer>(Mesh::Box(size), Material{c});
  }

  // Draws a frame and keeps it.
  void Capture() {
    render().CaptureNextFrame();
    tw.Frame();
    ASSERT_TRUE(render().ReadFrame(px, w, h));
  }
  // Screen point with the origin at the bottom left, as the camera reports it.
  Pixel At(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, w - 1);
    int iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
    const std::uint8_t* p = &px[(static_cast<std::size_t>(iy) * w + ix) * 4];
    return {p[0], p[1], p[2]};
  }
  Pixel AtWorld(const Vector3& p) const {
    Vector3 s = Camera::main()->WorldToScreenPoint(p);
    return At(s.x, s.y);
  }

  // An OpenGL ES 3.0 context (as phones and browsers give) instead of desktop GL.
  bool gles = false;
  TestWorld tw;
  std::unique_ptr<Platform> platform;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
};

}  // namespace mc::test
