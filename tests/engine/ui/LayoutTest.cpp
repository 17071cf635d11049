// Anchors, pivots and the canvas scale give the right screen rectangles at any window size.
#include <string>

#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class LayoutTest : public UiFixture {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(LayoutTest, AnchoredElementsFollowTheWindowSize) {
  // Top-right corner button, a full-width bar with margins, and a child centred in the bar.
  auto* corner = GameObject::Create("Corner", &canvasObject->transform());
  auto* c = corner->AddComponent<RectTransform>();
  c->Place({1, 1}, {-20, -20}, {100, 50});
  c->pivot = {1, 1};
  auto* bar = GameObject::Create("Bar", &canvasObject->transform());
  auto* b = bar->AddComponent<RectTransform>();
  b->anchorMin = {0, 0};
  b->anchorMax = {1, 0};
  b->pivot = {0.5f, 0};
  b->sizeDelta = {-40, 80};
  b->anchoredPosition = {0, 10};
  auto* mid = GameObject::Create("Mid", &bar->transform());
  mid->AddComponent<RectTransform>()->sizeDelta = {200, 40};

  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1280, 720, 1.f}, {2560, 1440, 2.f}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.w);
    Screen::SetSize(k.w, k.h);
    float s = k.scale;
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRect(c->screenRect(), k.w - 120 * s, k.h - 70 * s, 100 * s, 50 * s);
    ExpectRect(b->screenRect(), 20 * s, 10 * s, k.w - 40 * s, 80 * s);
    ExpectRect(mid->GetComponent<RectTransform>()->screenRect(), k.w / 2.f - 100 * s, 30 * s,
               200 * s, 40 * s);
  }
}

TEST_F(LayoutTest, ScaleMatchesBetweenWidthAndHeight) {
  // A phone-shaped window: wider than the reference. Width match, height match, half way.
  Screen::SetSize(2560, 720);
  canvas->matchWidthOrHeight = 0.f;
  EXPECT_NEAR(canvas->scaleFactor(), 2.f, 1e-4f);
  canvas->matchWidthOrHeight = 1.f;
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f);
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.f), 1e-4f);
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f);
}

// A canvas with a least width keeps it on an upright screen and under a large player's scale,
// and scales as before wherever the blend leaves it wider.
TEST_F(LayoutTest, TheCanvasKeepsItsLeastWidth) {
  canvas->minimumWidth = 1024.f;
  struct Case {
    int w, h;
    float player, scale;
  } cases[] = {
      {1280, 720, 1.f, 1.f},              // wider than the least width: untouched
      {1280, 720, 1.25f, 1.25f},          // exactly the least width
      {1280, 720, 1.5f, 1.25f},           // a larger scale would leave it narrower
      {720, 1280, 1.f, 720.f / 1024.f},   // upright: the blend gives 1, only 720 units across
      {1080, 2400, 1.f, 1080.f / 1024.f}  // an upright 20:9 phone
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " at " +
                 std::to_string(k.player));
    Screen::SetSize(k.w, k.h);
    Canvas::SetPlayerScale(k.player);
    EXPECT_NEAR(canvas->scaleFactor(), k.scale, 1e-4f);
    EXPECT_GE(canvas->size().x, 1024.f - 0.01f);
  }
  Canvas::SetPlayerScale(1.f);
  Screen::SetSize(720, 1280);
  canvas->minimumWidth = 0.f;
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f) << "no least width: the blend alone";
}

TEST_F(LayoutTest, TransformScaleGrowsAboutThePivotWithItsChildren) {
  auto* o = Element("Pulse", {100, 100}, {100, 100});
  auto* rt = o->GetComponent<RectTransform>();
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {150, 150};  // centre stays at 150,150
  auto* child = GameObject::Create("Child", &o->transform());
  child->AddComponent<RectTransform>()->FillParent(10, 10, 10, 10);
  o->transform().SetLocalScale({2, 2, 1});
  ExpectRect(rt->screenRect(), 50, 50, 200, 200);
  ExpectRect(child->GetComponent<RectTransform>()->screenRect(), 70, 70, 160, 160);

  // Moving by screen position lands the pivot there whatever the scale.
  rt->SetScreenPosition({400, 300});
  Vector2 p = rt->screenPosition();
  EXPECT_NEAR(p.x, 400, 0.01f);
  EXPECT_NEAR(p.y, 300, 0.01f);
}

}  // namespace
}  // namespace mc::test
