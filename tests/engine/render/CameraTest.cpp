// Screen and world conversions of the camera, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestWorld.h"

namespace mc {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    auto* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    cam = o->AddComponent<Camera>();
    o->transform().SetPosition({1, 2, 3});
    o->transform().SetEulerAngles({20, 40, 0});
  }
  test::TestWorld tw;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenCentreRayLooksAlongTheCamera) {
  Ray r = cam->ScreenPointToRay(Vector2{640, 360});
  Vector3 f = cam->transform().forward();
  EXPECT_NEAR(glm::dot(r.direction, f), 1.f, 1e-5f);
  Ray v = cam->ViewportPointToRay(Vector3{0.5f, 0.5f, 0});
  EXPECT_NEAR(glm::length(v.direction - r.direction), 0.f, 1e-5f);
  // The origin lies on the near plane.
  EXPECT_NEAR(glm::dot(r.origin - cam->transform().position(), f), cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
  struct Case {
    Vector3 screen;
  } cases[] = {{{640, 360, 10}}, {{0, 0, 5}}, {{1280, 720, 50}}, {{100, 600, 0.5f}}};
  for (auto& c : cases) {
    Vector3 w = cam->ScreenToWorldPoint(c.screen);
    Vector3 s = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f);
    EXPECT_NEAR(s.y, c.screen.y, 0.05f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
  }
  // Right of the camera is right on screen, above it is up.
  Vector3 centre = cam->transform().position() + cam->transform().forward() * 10.f;
  EXPECT_GT(cam->WorldToScreenPoint(centre + cam->transform().right()).x, 640.f);
  EXPECT_GT(cam->WorldToScreenPoint(centre + cam->transform().up()).y, 360.f);
  // A point along the screen ray projects back to the same pixel.
  Ray r = cam->ScreenPointToRay(Vector2{200, 100});
  Vector3 s = cam->WorldToScreenPoint(r.GetPoint(30));
  EXPECT_NEAR(s.x, 200, 0.05f);
  EXPECT_NEAR(s.y, 100, 0.05f);
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCamera) {
  auto* other = GameObject::Create("Minimap");
  other->AddComponent<Camera>()->depth = 5;
  EXPECT_EQ(Camera::main(), cam);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back(), other->GetComponent<Camera>());
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
}  // namespace mc
