// What the screen's view leaves out and how it draws the rest: meshes wholly in the fog are
// not drawn, far meshes are drawn at simpler levels of detail, a depth pre-pass changes no pixel,
// UI edges get their coverage, trails show.
#include "engine/core/Time.h"
#include "engine/render/DecalSet.h"
#include "engine/render/Trail.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

class RenderPassesTest : public GlScene {};

TEST_F(RenderPassesTest, MeshesWhollyInTheFogAreNotDrawnAndNearerOnesAre) {
  RenderSettings::fog = true;
  RenderSettings::fogStartDistance = 20.f;
  RenderSettings::fogEndDistance = 100.f;
  MakeCamera({0, 1, 0}, {0, 1, 10})->farClipPlane = 1000.f;
  // Unit boxes (radius 0.87) ahead: the nearest point of the first is inside the fog's end,
  // of the second just beyond it.
  struct Case {
    float z;
    bool fog;
    bool drawn;
  } cases[] = {
      {100.f, true, true}, {101.2f, true, false}, {101.2f, false, true}, {300.f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box at " << c.z << (c.fog ? " with fog" : ""));
    RenderSettings::fog = c.fog;
    auto* box = MakeBox("Box", {0, 1, c.z}, {1, 1, 1}, {1, 0, 0, 1});
    Capture();
    EXPECT_EQ(render().lastFrameStats().meshesDrawn, c.drawn ? 1 : 0);
    EXPECT_EQ(render().lastFrameStats().meshesCulled, c.drawn ? 0 : 1);
    tw.world.DestroyNow(box->gameObject());
  }
}

TEST_F(RenderPassesTest, AFarDetailedMeshIsDrawnWithFewerTriangles) {
  RenderSettings::fog = false;
  MakeCamera({0, 0, 0}, {0, 0, 10})->farClipPlane = 1000.f;
  auto* ball = GameObject::Create("Ball");
  ball->AddComponent<MeshRenderer>(Mesh::Sphere(1.f, 48), Material{{0.8f, 0.3f, 0.2f, 1}});
  const long long full = static_cast<long long>(Mesh::Sphere(1.f, 48)->indices.size() / 3);
  // Near, it fills much of the screen: every triangle. Farther, some tens of pixels across,
  // then about ten: simpler levels, and the simplest far off.
  long long last = full + 1;
  for (float z : {3.f, 6.f, 40.f}) {
    SCOPED_TRACE(z);
    ball->transform().SetPosition({0, 0, z});
    Capture();
    const long long drawn = render().lastFrameStats().triangles;
    if (z == 3.f) {
      EXPECT_EQ(drawn, full);
    }
    EXPECT_LT(drawn, last);
    last = drawn;
  }
  EXPECT_LT(last, full / 4);
  const Pixel far = AtWorld({0, 0, 40.f});
  EXPECT_GT(far.r, far.b + 20) << "the far ball still shows";
}

TEST_F(RenderPassesTest, ThePrePassForLayeredSceneryChangesNoPixel) {
  MakeCamera({0, 4, -6}, {0, 0, 0});
  MakeSun({50, 30, 0});
  // Eight layers of ground, each just above the last and centred a little farther off, so the
  // lowest is drawn first and every pixel is shaded many times over.
  for (int i = 0; i < 8; ++i) {
    auto* layer = GameObject::Create("Layer");
    layer->transform().SetPosition({0, 0.02f * static_cast<float>(i), static_cast<float>(i)});
    float shade = 0.3f + 0.05f * static_cast<float>(i);
    layer->AddComponent<MeshRenderer>(Mesh::Plane(60, 60), Material{{shade, shade, 0.4f, 1}});
  }
  MakeBox("Box", {0, 1, 0}, {2, 2, 2}, {0.9f, 0.2f, 0.1f, 1});
  Capture();
  ASSERT_FALSE(render().lastFrameStats().prepass) << "the first frame has nothing measured yet";
  std::vector<std::uint8_t> before = px;
  // The counts come back a few frames late; then the depth goes first.
  for (int i = 0; i < 10 && !render().lastFrameStats().prepass; ++i) Capture();
  ASSERT_TRUE(render().lastFrameStats().prepass);
  EXPECT_GT(render().lastFrameStats().overdraw, 1.3f);
  Capture();
  int differ = 0;
  for (std::size_t i = 0; i < px.size(); ++i) differ += px[i] != before[i];
  EXPECT_EQ(differ, 0);
}

TEST_F(RenderPassesTest, OneLayerOfSceneryNeedsNoPrePass) {
  MakeCamera({0, 4, -6}, {0, 0, 0});
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material{{0.5f, 0.5f, 0.5f, 1}});
  for (int i = 0; i < 8; ++i) Capture();
  EXPECT_FALSE(render().lastFrameStats().prepass);
  EXPECT_LT(render().lastFrameStats().overdraw, 1.1f);
}

TEST_F(RenderPassesTest, UiEdgesBetweenPixelsAreBlendedAndOnPixelsStaySharp) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  // Two white bars on black: one from x = 20 to 60 exactly, one from 100.5 to 140.5.
  auto bar = [&](float x) {
    auto* o = GameObject::Create("Bar", &canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place({0, 0}, {x, 20}, {40, 100});
    rt->pivot = {0, 0};
    o->AddComponent<Image>()->color = Color::White();
  };
  bar(20.f);
  bar(100.5f);
  Capture();
  // The exact bar: full inside, nothing outside, no in-between.
  EXPECT_EQ(At(20, 60).r, 255);
  EXPECT_EQ(At(59, 60).r, 255);
  EXPECT_LT(At(19, 60).r, 30);
  EXPECT_LT(At(60, 60).r, 30);
  // The shifted one: its edge pixels are half covered.
  Pixel left = At(100, 60), right = At(140, 60);
  EXPECT_GT(left.r, 90);
  EXPECT_LT(left.r, 190);
  EXPECT_GT(right.r, 90);
  EXPECT_LT(right.r, 190);
  EXPECT_EQ(At(101, 60).r, 255);
}

TEST_F(RenderPassesTest, UiQuadsThatPaintNothingAreNotDrawn) {
  struct Case {
    const char* what;
    float x, alpha;
    int quads;
  } cases[] = {
      {"on the screen", 20.f, 1.f, 1},
      {"no colour at all", 20.f, 0.f, 0},
      {"the faintest colour", 20.f, 1.f / 255.f, 1},
      {"just past the right edge", static_cast<float>(kWidth), 1.f, 0},
      {"a pixel inside the right edge", kWidth - 1.f, 1.f, 1},
      {"just past the left edge", -40.f, 1.f, 0},
      {"a pixel inside the left edge", -39.f, 1.f, 1},
  };
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  auto* o = GameObject::Create("Panel", &canvas->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->pivot = {0, 0};
  auto* image = o->AddComponent<Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt->Place({0, 0}, {c.x, 20}, {40, 100});
    image->color = Color{1.f, 1.f, 1.f, c.alpha};
    Capture();
    EXPECT_EQ(render().lastFrameStats().uiQuads, c.quads);
  }
}

TEST_F(RenderPassesTest, ATrailShowsAlongItsPathWhileItEmits) {
  RenderSettings::fog = false;
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  auto* jet = GameObject::Create("Jet");
  auto* trail = jet->AddComponent<Trail>();
  trail->time = 2.f;
  trail->startWidth = trail->endWidth = 0.5f;
  trail->startColor = trail->endColor = {1.f, 0.6f, 0.2f, 1.f};
  trail->pulseDepth = 0.f;
  auto sweep = [&] {
    for (int i = 0; i <= 40; ++i) {
      jet->transform().SetPosition({-4.f + 0.2f * static_cast<float>(i), 0.f, 0.f});
      tw.Frame();
    }
    Capture();
  };
  sweep();
  // Bright along the path, dark above and below it.
  for (float x : {-3.f, 0.f, 3.f}) {
    EXPECT_GT(AtWorld({x, 0, 0}).r, 120) << x;
    EXPECT_LT(AtWorld({x, 1.f, 0}).r, 20) << x;
  }
  EXPECT_EQ(render().lastFrameStats().trails, 1);
  trail->Clear();
  trail->emitting = false;
  jet->transform().SetPosition({-4.f, 0.f, 0.f});
  sweep();
  EXPECT_LT(AtWorld({0, 0, 0}).r, 20);
}

TEST_F(RenderPassesTest, MarksOfEverySetDarkenTheGroundInOneDraw) {
  RenderSettings::fog = false;
  MakeCamera({0, 6, -6}, {0, 0, 0});
  MakeSun({50, 30, 0});
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material{{0.7f, 0.7f, 0.7f, 1}});
  Capture();
  const int without = render().lastFrameStats().sceneDraws;
  const Pixel bare = AtWorld({1.f, 0, 0});
  struct Case {
    int sets, marksEach;
  } cases[] = {{1, 1}, {2, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sets << " sets of " << c.marksEach);
    std::vector<GameObject*> made;
    for (int s = 0; s < c.sets; ++s) {
      auto* set = GameObject::Create("Scorch")->AddComponent<DecalSet>();
      for (int m = 0; m < c.marksEach; ++m)
        set->Add({static_cast<float>(m) - 6.f, 0.f, 2.f * static_cast<float>(s) - 1.f}, {0, 1, 0},
                 0.8f);
      made.push_back(set->gameObject());
    }
    Capture();
    EXPECT_EQ(render().lastFrameStats().sceneDraws, without + 1);
    // Under a mark the ground is dark; beside the marks it is as it was.
    const Pixel marked = AtWorld({c.marksEach > 1 ? 0.f : -6.f, 0, -1.f});
    EXPECT_LT(marked.sum(), bare.sum() / 2);
    EXPECT_NEAR(AtWorld({1.f, 0, 0}).sum(), bare.sum(), 6);
    for (GameObject* o : made) tw.world.DestroyNow(o);
  }
  Capture();
  EXPECT_EQ(render().lastFrameStats().sceneDraws, without);
}

}  // namespace
}  // namespace mc::test
