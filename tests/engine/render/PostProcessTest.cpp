// The screen's post pass on the real GL driver: what shines past white (an emissive part)
// blooms onto the pixels round it while a plain part of about the same colour does not, the
// glow goes with the bloom setting, colours past white stay apart from white instead of
// clipping, and the pass's draws are its own.
#include <gtest/gtest.h>

#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

class PostProcessTest : public GlScene {
 protected:
  // A small unlit box in front of a black background.
  MeshRenderer* Lamp(const Vector3& at, Color c, float emission) {
    MeshRenderer* r = MakeBox("Lamp", at, {0.6f, 0.6f, 0.6f}, c);
    r->material.unlit = true;
    r->material.emission = emission;
    return r;
  }
  void DarkRoom() {
    RenderSettings::fog = false;
    Camera* cam = MakeCamera({0, 0, -8}, {0, 0, 0});
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
  }
};

TEST_F(PostProcessTest, APartShiningPastWhiteBloomsOntoItsSurroundings) {
  DarkRoom();
  struct Case {
    const char* what;
    float emission;
    bool bloom;
    bool glows;
  } cases[] = {
      {"a lamp with bloom", 1.f, true, true},
      {"a lamp without bloom", 1.f, false, false},
      {"a plain part of the same colour", 0.f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderSettings::bloom = c.bloom;
    MeshRenderer* lamp = Lamp({0, 0, 0}, {1.f, 0.7f, 0.3f, 1.f}, c.emission);
    Capture();
    // The lamp itself shows either way; just beside it (a few pixels out) and far off, black
    // unless it blooms there.
    EXPECT_GT(AtWorld({0, 0, -0.3f}).r, 150);
    const Pixel beside = AtWorld({0.45f, 0, -0.3f});
    if (c.glows) {
      EXPECT_GT(beside.r, 10);
    } else {
      EXPECT_LT(beside.r, 4);
    }
    EXPECT_LT(At(5, 5).sum(), 6);
    tw.world.DestroyNow(lamp->gameObject());
  }
}

TEST_F(PostProcessTest, ColoursPastWhiteStayApartFromWhiteAndBlackStaysBlack) {
  DarkRoom();
  RenderSettings::bloom = false;
  Lamp({-1.2f, 0, 0}, Color::White(), 0.f);
  Lamp({1.2f, 0, 0}, Color::White(), 1.f);
  Capture();
  const Pixel white = AtWorld({-1.2f, 0, -0.3f}), brighter = AtWorld({1.2f, 0, -0.3f});
  EXPECT_GT(white.r, 180);
  EXPECT_GT(brighter.r, white.r + 10);
  EXPECT_EQ(At(5, 5).sum(), 0);
}

TEST_F(PostProcessTest, ThePassesDrawsAreCountedApartFromTheScenes) {
  DarkRoom();
  Lamp({0, 0, 0}, Color::White(), 1.f);
  struct Case {
    bool bloom;
    int postDraws;  // the bright parts, two blurs and the tone map; the tone map alone
  } cases[] = {{true, 4}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bloom ? "bloom" : "no bloom");
    RenderSettings::bloom = c.bloom;
    Capture();
    const auto& s = render().lastFrameStats();
    EXPECT_EQ(s.postDraws, c.postDraws);
    EXPECT_EQ(s.sceneDraws, 1);
  }
}

}  // namespace
}  // namespace mc::test
