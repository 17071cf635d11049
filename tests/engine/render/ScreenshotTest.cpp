// Renders a reference scene through the offscreen GL context and looks at the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

// The software GL driver's shader JIT keeps allocations the leak checker cannot attribute to
// any module; leaks of our own code are checked by the other test binaries.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}

namespace mc {
namespace {

struct Pixel {
  int r, g, b;
};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    platform = Platform::Create({.headless = true, .frames = true, .width = 320, .height = 240});
    if (!platform->hasGpu()) GTEST_SKIP() << "no GL context: " << platform->error();
    platform->Install(tw.world);
  }
  void TearDown() override { platform.reset(); }

  // A red box in front of the camera on a grey ground, lit by the sun.
  GameObject* BuildScene() {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 2, -8});
    cam->transform().LookAt({0, 1, 0});
    auto* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, 30, 0});
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material{{0.5f, 0.5f, 0.5f, 1}});
    auto* box = GameObject::Create("Box");
    box->AddComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), Material{{0.9f, 0.1f, 0.1f, 1}});
    box->transform().SetPosition({0, 1, 0});
    return box;
  }

  void Capture() {
    platform->render().CaptureNextFrame();
    tw.Frame();
    ASSERT_TRUE(platform->render().ReadFrame(px, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
  }
  // Screen point with the origin at the bottom left, as the camera reports it.
  Pixel At(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, w - 1);
    int iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
    const std::uint8_t* p = &px[(static_cast<std::size_t>(iy) * w + ix) * 4];
    return {p[0], p[1], p[2]};
  }

  test::TestWorld tw;
  std::unique_ptr<Platform> platform;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
};

TEST_F(ScreenshotTest, KnownObjectCoversItsScreenRegion) {
  GameObject* box = BuildScene();
  Capture();

  // Not blank: many distinct colours across the frame.
  int distinct = 0;
  Pixel prev{-1, -1, -1};
  for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97) {
    Pixel p{px[i], px[i + 1], px[i + 2]};
    if (std::abs(p.r - prev.r) + std::abs(p.g - prev.g) + std::abs(p.b - prev.b) > 6) ++distinct;
    prev = p;
  }
  EXPECT_GT(distinct, 20);

  // The box is red where the camera says it is: its centre and points just inside its faces.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  for (Vector3 wp : {Vector3{0, 1, -1}, Vector3{-0.8f, 1.6f, -1}, Vector3{0.8f, 0.3f, -1}}) {
    Vector3 sp = cam->WorldToScreenPoint(wp);
    Pixel p = At(sp.x, sp.y);
    EXPECT_GT(p.r, 90) << "at " << sp.x << "," << sp.y;
    EXPECT_GT(p.r, p.g * 2) << "at " << sp.x << "," << sp.y;
    EXPECT_GT(p.r, p.b * 2) << "at " << sp.x << "," << sp.y;
  }
  // Beside it lies the grey ground, above it the sky (blue above the horizon).
  Vector3 ground = cam->WorldToScreenPoint({4, 0, -3});
  Pixel g = At(ground.x, ground.y);
  EXPECT_LT(std::abs(g.r - g.g), 30);
  Pixel sky = At(static_cast<float>(w) / 2, static_cast<float>(h) - 3);
  EXPECT_GT(sky.b, sky.r);

  // Hidden, the box leaves its region to the ground and the sky.
  box->GetComponent<MeshRenderer>()->SetEnabled(false);
  Capture();
  Vector3 c = cam->WorldToScreenPoint({0, 1, -1});
  Pixel p = At(c.x, c.y);
  EXPECT_FALSE(p.r > 90 && p.r > p.g * 2);
}

TEST_F(ScreenshotTest, UiDrawsOverTheSceneAndScreenshotFileIsWritten) {
  BuildScene();
  auto* canvasObj = GameObject::Create("Canvas");
  canvasObj->AddComponent<Canvas>()->referenceResolution = {320, 240};
  auto* panel = GameObject::Create("Panel", &canvasObj->transform());
  auto* rt = panel->AddComponent<RectTransform>();
  rt->Place({0, 1}, {10, -10}, {60, 40});
  rt->pivot = {0, 1};
  panel->AddComponent<Image>()->color = Color{0, 1, 0, 1};
  auto* label = GameObject::Create("Label", &canvasObj->transform());
  label->AddComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 30}, {300, 40});
  auto* text = label->AddComponent<Text>();
  text->text = "MECH CITY";
  text->fontSize = 30;
  text->color = Color{1, 1, 0, 1};

  test::TempDir dir;
  auto file = (dir.path() / "shot.png").string();
  platform->render().ScheduleScreenshot(file, 0.0);
  Capture();
  EXPECT_EQ(platform->render().screenshotState(), RenderSystem::ShotState::Written);
  EXPECT_GT(std::filesystem::file_size(file), 1000u);

  Pixel p = At(40, 240 - 30);  // inside the green panel at the top left
  EXPECT_LT(p.r, 40);
  EXPECT_GT(p.g, 200);
  // Some yellow glyph pixels in the label's box.
  int yellow = 0;
  for (int y = 15; y < 45; ++y)
    for (int x = 30; x < 290; ++x) {
      Pixel q = At(static_cast<float>(x), static_cast<float>(y));
      yellow += q.r > 200 && q.g > 200 && q.b < 80;
    }
  EXPECT_GT(yellow, 100);
}

TEST_F(ScreenshotTest, SunCastsTheBoxShadowOnTheGround) {
  BuildScene();
  // Sun behind the box, shining towards the camera: the shadow falls in front of the box.
  Light* sun = Light::sun();
  sun->transform().SetEulerAngles({50, 180, 0});
  Camera* cam = Camera::main();
  Vector3 shaded = cam->WorldToScreenPoint({0, 0, -1.8f});
  Vector3 open = cam->WorldToScreenPoint({3.5f, 0, -1.8f});
  Capture();
  Pixel in = At(shaded.x, shaded.y), out = At(open.x, open.y);
  EXPECT_LT(in.r + in.g + in.b + 60, out.r + out.g + out.b);
  sun->shadows = false;
  Capture();
  in = At(shaded.x, shaded.y);
  EXPECT_NEAR(in.r + in.g + in.b, out.r + out.g + out.b, 12);
}

TEST_F(ScreenshotTest, ParticlesBrightenWhereTheyAre) {
  GameObject* box = BuildScene();
  box->SetActive(false);
  Camera* cam = Camera::main();
  Vector3 at{0, 1.5f, 0};
  Vector3 sp = cam->WorldToScreenPoint(at);
  Capture();
  Pixel before = At(sp.x, sp.y);

  auto* fx = GameObject::Create("Explosion");
  fx->transform().SetPosition(at);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->emission.enabled = false;
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 0.2f;
  ps->startSpeed = {0.f, 0.f};
  ps->startSize = {1.5f, 1.5f};
  ps->startColor = {1.f, 0.8f, 0.3f, 1.f};
  ps->Emit(40);
  Capture();
  Pixel after = At(sp.x, sp.y);
  EXPECT_GT(after.r + after.g, before.r + before.g + 120);
  ps->Stop(true);
  Capture();
  Pixel cleared = At(sp.x, sp.y);
  EXPECT_LT(std::abs(cleared.r - before.r) + std::abs(cleared.g - before.g), 12);
}

TEST_F(ScreenshotTest, ShotWaitsForItsTimeAndReportsAnUnwritablePath) {
  BuildScene();
  test::TempDir dir;
  auto file = (dir.path() / "later.png").string();
  platform->render().ScheduleScreenshot(file, 0.5);
  tw.Seconds(0.45);
  EXPECT_EQ(platform->render().screenshotState(), RenderSystem::ShotState::Pending);
  EXPECT_FALSE(std::filesystem::exists(file));
  tw.Seconds(0.1);
  EXPECT_EQ(platform->render().screenshotState(), RenderSystem::ShotState::Written);
  EXPECT_TRUE(std::filesystem::exists(file));

  // A file where a folder should be: the shot fails and says so.
  std::ofstream(dir.path() / "blocker") << "x";
  platform->render().ScheduleScreenshot((dir.path() / "blocker" / "shot.png").string(), 0.0);
  tw.Frame();
  EXPECT_EQ(platform->render().screenshotState(), RenderSystem::ShotState::Failed);
}

TEST(ScreenshotHeadless, WithoutARendererTheShotFailsLoudly) {
  test::TestWorld tw;
  auto platform = Platform::Create({.headless = true});
  EXPECT_FALSE(platform->hasGpu());
  platform->Install(tw.world);
  platform->render().ScheduleScreenshot("/nonexistent/never.png", 0.0);
  tw.Frame();
  EXPECT_EQ(platform->render().screenshotState(), RenderSystem::ShotState::Failed);
}

}  // namespace
}  // namespace mc
