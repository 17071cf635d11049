// Cameras that draw into textures, and the UI pictures that show them.
#include "engine/render/RenderTexture.h"

#include "engine/render/RenderTextureImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

constexpr int kStageLayer = 30;

class RenderTextureTest : public GlScene {
 protected:
  // A red box on a layer of its own, seen only by a camera that draws into `picture`; the
  // screen's camera looks at an empty grey ground.
  void Build() {
    MakeCamera({0, 2, -8}, {0, 1, 0})->cullingMask = ~(1u << kStageLayer);
    MakeSun({50, 30, 0});
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material{{0.5f, 0.5f, 0.5f, 1}});
    box = MakeBox("StageBox", {0, -100, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    box->gameObject()->layer = kStageLayer;
    picture = RenderTexture::Create(128, 128);
    auto* eye = GameObject::Create("StageCamera");
    eye->transform().SetPosition({0, -100, -5});
    eye->transform().LookAt({0, -100, 0});
    stageCamera = eye->AddComponent<Camera>();
    stageCamera->targetTexture = picture;
    stageCamera->cullingMask = 1u << kStageLayer;
    stageCamera->clearFlags = Camera::ClearFlags::SolidColor;
    stageCamera->backgroundColor = Color::Clear();
    // The picture at the top left of the screen, 100 x 100 pixels.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    auto* node = GameObject::Create("Picture", &canvas->transform());
    auto* rt = node->AddComponent<RectTransform>();
    rt->Place({0, 1}, {10, -10}, {100, 100});
    rt->pivot = {0, 1};
    image = node->AddComponent<RenderTextureImage>();
    image->texture = picture;
  }
  // Red pixels inside and outside the picture's rectangle (screen origin bottom left).
  void CountRed(int& inside, int& outside) const {
    inside = outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Pixel p = At(static_cast<float>(x), static_cast<float>(y));
        bool red = p.r > 100 && p.r > 2 * p.g && p.r > 2 * p.b;
        bool in = x >= 10 && x < 110 && y >= kHeight - 110 && y < kHeight - 10;
        (in ? inside : outside) += red;
      }
  }

  MeshRenderer* box = nullptr;
  RenderTexture::Ptr picture;
  Camera* stageCamera = nullptr;
  RenderTextureImage* image = nullptr;
};

TEST_F(RenderTextureTest, WhatTheTextureCameraSeesShowsInThePictureOnly) {
  Build();
  Capture();
  int inside = 0, outside = 0;
  CountRed(inside, outside);
  EXPECT_GT(inside, 1000) << "the box fills a good part of the picture";
  EXPECT_EQ(outside, 0) << "the screen's camera does not see the stage, nor draws into it";
  EXPECT_GT(picture->drawCount(), 0u);
  EXPECT_EQ(render().lastFrameStats().textureViews, 1);
  // The clear background lets the screen show through around the box.
  Pixel corner = At(12, kHeight - 12);
  EXPECT_FALSE(corner.r > 100 && corner.r > 2 * corner.g);
  EXPECT_GT(corner.sum(), 100);

  // Its camera switched off, the picture keeps what was last drawn; the picture hidden, nothing.
  std::uint64_t drawn = picture->drawCount();
  stageCamera->SetEnabled(false);
  Capture();
  EXPECT_EQ(picture->drawCount(), drawn);
  CountRed(inside, outside);
  EXPECT_GT(inside, 1000);
  image->SetEnabled(false);
  Capture();
  CountRed(inside, outside);
  EXPECT_EQ(inside, 0);
}

TEST_F(RenderTextureTest, APictureNeverDrawnShowsNothing) {
  Build();
  stageCamera->SetEnabled(false);
  Capture();
  int inside = 0, outside = 0;
  CountRed(inside, outside);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(picture->drawCount(), 0u);
}

TEST(RenderTextureSize, IsClampedAndEveryTextureIsItsOwn) {
  auto a = RenderTexture::Create(0, 100000, 16);
  EXPECT_EQ(a->width(), 1);
  EXPECT_EQ(a->height(), 4096);
  EXPECT_EQ(a->antiAliasing(), 8);
  auto b = RenderTexture::Create(64, 32);
  EXPECT_NE(a->id(), b->id());
  // A camera drawing into it takes the texture's shape.
  TestWorld tw;
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->targetTexture = b;
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
}

}  // namespace
}  // namespace mc::test
