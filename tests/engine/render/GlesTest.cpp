// The renderer on OpenGL ES 3.0, as phones and browsers will run it: every shader builds under
// "#version 300 es" and a frame with every pass (shadows, a reflection, a picture drawn by a
// texture camera, particles, a trail, UI text) raises no GL error and looks as it should.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTextureImage.h"
#include "engine/render/Trail.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

TEST(Gles, EveryPassBuildsAndDrawsWithoutErrors) {
  RenderSettings::Reset();
  TestWorld tw;
  auto platform = Platform::Create(
      {.headless = true, .frames = true, .width = 320, .height = 240, .gles = true});
  // Leaves the test here, before anything asks the platform for its renderer.
  if (!platform->hasGpu()) GTEST_SKIP() << "no GLES 3.0 context: " << platform->error();
  platform->Install(tw.world);
  RenderSystem& render = platform->render();
  render.drawEveryFrame = true;
  // Set before the first frame, since the loop below reads the error count after every one.
  render.checkErrors = true;

  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 3, -9});
  cam->transform().LookAt({0, 0, 2});
  auto* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();
  auto* water = GameObject::Create("Water");
  water->AddComponent<MeshRenderer>(Mesh::Plane(20, 20), Material{{0.15f, 0.35f, 0.6f, 0.85f}});
  water->AddComponent<PlanarReflection>();
  auto* box = GameObject::Create("Box");
  // Spans y 0 to 2 and z 3 to 5, so it stands on the water's level and its near face is centred on
  // (0, 1, 3), the point sampled at the end.
  box->transform().SetPosition({0, 1, 4});
  box->AddComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), Material{{0.9f, 0.1f, 0.1f, 1}});
  auto* fx = GameObject::Create("Sparks");
  fx->transform().SetPosition({-3, 1, 0});
  fx->AddComponent<ParticleSystem>()->Emit(20);
  auto* jet = GameObject::Create("Jet");
  jet->AddComponent<Trail>();
  // A texture camera and the UI picture that shows it, beside a label.
  auto picture = RenderTexture::Create(64, 64);
  auto* eye = GameObject::Create("PictureCamera");
  eye->transform().SetPosition({0, 1, -2});
  eye->transform().LookAt({0, 1, 4});
  // This camera has no MainCamera tag, so Camera::main() at the end still finds the one that draws
  // the window.
  eye->AddComponent<Camera>()->targetTexture = picture;
  auto* canvas = GameObject::Create("Canvas");
  // The same size as the frame.
  canvas->AddComponent<Canvas>()->referenceResolution = {320, 240};
  auto* node = GameObject::Create("Picture", &canvas->transform());
  node->AddComponent<RectTransform>()->Place({0, 1}, {40, -40}, {64, 64});
  node->AddComponent<RenderTextureImage>()->texture = picture;
  auto* label = GameObject::Create("Label", &canvas->transform());
  label->AddComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 20}, {200, 30});
  label->AddComponent<Text>()->text = "GLES";
  auto* panel = GameObject::Create("Panel", &canvas->transform());
  panel->AddComponent<RectTransform>()->Place({1, 1}, {-30, -30}, {40, 40});
  panel->AddComponent<Image>()->shape = Image::Shape::Rounded;

  for (int i = 0; i < 40; ++i) {  // long enough for the shadow cache to come about
    // The jet moves 0.1 a frame, from x -2 to 1.9, because a trail needs movement to have a length
    // to draw.
    jet->transform().SetPosition({-2.f + 0.1f * static_cast<float>(i), 2.f, 0.f});
    tw.Frame();
    // Fatal, so the first frame with an error is the one named.
    ASSERT_EQ(render.lastFrameStats().glErrors, 0) << "frame " << i;
  }
  // The request comes before the frame it is meant for; ReadFrame then fetches that frame.
  render.CaptureNextFrame();
  tw.Frame();
  // No frame is drawn after this, so the counts belong to the captured picture.
  const auto& s = render.lastFrameStats();
  EXPECT_EQ(s.glErrors, 0);
  EXPECT_EQ(s.reflections, 1);
  EXPECT_EQ(s.textureViews, 1);
  EXPECT_EQ(s.trails, 1);
  // Shows that the texture camera really drew into its picture, apart from being counted as a
  // view.
  EXPECT_GT(picture->drawCount(), 0u);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(render.ReadFrame(px, w, h));
  // Screen y counts up from the bottom while the pixel rows run from the top, hence the flip
  // below: in 240 rows, y 100 is row 139.
  Vector3 sp = Camera::main()->WorldToScreenPoint({0, 1, 3});
  const std::uint8_t* p =
      &px[(static_cast<std::size_t>(h - 1 - static_cast<int>(sp.y)) * w + static_cast<int>(sp.x)) *
          4];
  // A ratio holds however brightly the sun lights the face. The box's material has red 0.9 to
  // green 0.1; the water's, 0.15 to 0.35, would fail, and so would black, as 0 is not greater than
  // 0.
  EXPECT_GT(p[0], 2 * p[1]) << "the red box is there";
}

}  // namespace
}  // namespace mc::test
