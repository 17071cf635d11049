// The sun's shadows with the still scenery cached: still casters keep their shadows, and
// whatever moves, goes away or comes into view casts where it is now, never where it was.
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

class ShadowCacheTest : public GlScene {
 protected:
  // The sun behind the boxes shines towards the camera: each shadow falls in front of its box.
  void Build() {
    MakeCamera({0, 6, -10}, {0, 0, 0});
    MakeSun({50, 180, 0});
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane(60, 60), Material{{0.5f, 0.5f, 0.5f, 1}});
    left = MakeBox("Left", {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    right = MakeBox("Right", {3, 1, 0}, {2, 2, 2}, {0.1f, 0.1f, 0.9f, 1});
  }
  // Is the ground in front of a box at `x` in shadow? Compared with open ground between them.
  bool ShadowAt(float x) const {
    return AtWorld({x, 0, -1.8f}).sum() + 60 < AtWorld({0, 0, -1.8f}).sum();
  }
  // Long enough for still casters to settle and be drawn into the cache.
  void Settle() { tw.Frames(160); }

  MeshRenderer* left = nullptr;
  MeshRenderer* right = nullptr;
};

TEST_F(ShadowCacheTest, StillSceneryIsCachedOnceAndKeepsItsShadows) {
  Build();
  Settle();
  Capture();
  EXPECT_TRUE(ShadowAt(-3.f));
  EXPECT_TRUE(ShadowAt(3.f));
  const auto& s = render().lastFrameStats();
  EXPECT_EQ(s.shadowCasters, 0) << "nothing moves, so nothing is drawn into the map per frame";
  EXPECT_GE(s.shadowCached, 3);
  Capture();
  EXPECT_FALSE(render().lastFrameStats().shadowRebaked);
  EXPECT_TRUE(ShadowAt(-3.f));
}

TEST_F(ShadowCacheTest, CachedSceneryThatMovesTakesItsShadowAlong) {
  Build();
  Settle();
  left->transform().SetPosition({-3, 1, 8});  // behind its old place, out of the test spot
  right->transform().SetPosition({6, 1, 0});
  Capture();
  EXPECT_TRUE(render().lastFrameStats().shadowRebaked);
  EXPECT_FALSE(ShadowAt(-3.f)) << "no ghost where the box was";
  EXPECT_FALSE(ShadowAt(3.f));
  EXPECT_TRUE(ShadowAt(6.f));
  // Moving on every frame, it is drawn into the map every frame, where it is.
  for (float x : {5.f, 4.f, 3.f}) {
    right->transform().SetPosition({x, 1, 0});
    Capture();
    EXPECT_TRUE(ShadowAt(x)) << x;
    EXPECT_GE(render().lastFrameStats().shadowCasters, 1);
  }
  EXPECT_FALSE(ShadowAt(6.f));
}

TEST_F(ShadowCacheTest, SceneryThatGoesLeavesNoShadowAndSceneryThatComesCastsAtOnce) {
  Build();
  Settle();
  left->gameObject()->SetActive(false);
  right->castShadows = false;
  Capture();
  EXPECT_FALSE(ShadowAt(-3.f));
  EXPECT_FALSE(ShadowAt(3.f));
  // Back again: casting from the first frame, before it counts as still.
  left->gameObject()->SetActive(true);
  right->castShadows = true;
  Capture();
  EXPECT_TRUE(ShadowAt(-3.f));
  EXPECT_TRUE(ShadowAt(3.f));
}

TEST_F(ShadowCacheTest, AViewFarFromTheCachedAreaGetsItsOwnShadows) {
  Build();
  auto* far = MakeBox("Far", {303, 1, 0}, {2, 2, 2}, {0.1f, 0.8f, 0.1f, 1});
  (void)far;
  auto* ground = GameObject::Create("FarGround");
  ground->transform().SetPosition({300, 0, 0});
  ground->AddComponent<MeshRenderer>(Mesh::Plane(60, 60), Material{{0.5f, 0.5f, 0.5f, 1}});
  Settle();
  Capture();
  EXPECT_TRUE(ShadowAt(-3.f));
  Camera::main()->transform().SetPosition({300, 6, -10});
  Camera::main()->transform().LookAt({300, 0, 0});
  Capture();
  EXPECT_TRUE(render().lastFrameStats().shadowRebaked);
  EXPECT_TRUE(AtWorld({303, 0, -1.8f}).sum() + 60 < AtWorld({300, 0, -1.8f}).sum());
}

TEST_F(ShadowCacheTest, MovingCastersTooSmallOrTooFarCastNothing) {
  Build();
  Settle();
  // Each moves every frame: a ball a few texels across and one as big as a person, near the
  // view, and a person-sized one far off in the fog.
  struct Case {
    const char* what;
    float size;
    Vector3 at;
    bool casts;
  } cases[] = {{"small", 0.2f, {0, 1, 0}, false},
               {"person-sized", 1.6f, {0, 1, 0}, true},
               {"person-sized, far", 1.6f, {0, 1, 85}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRenderer* ball = MakeBox("Mover", c.at, Vector3{c.size}, {0.2f, 0.8f, 0.2f, 1});
    for (int i = 0; i < 3; ++i) {
      ball->transform().SetPosition(c.at + Vector3{0.01f * static_cast<float>(i), 0, 0});
      Capture();
    }
    EXPECT_EQ(render().lastFrameStats().shadowCasters, c.casts ? 1 : 0);
    tw.world.DestroyNow(ball->gameObject());
  }
}

}  // namespace
}  // namespace mc::test
