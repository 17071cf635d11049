// The planar reflection: the tower beside the water appears mirrored in it, nothing under the
// surface gets in the way, and no reflection is drawn where none can be seen.
#include "engine/render/PlanarReflection.h"
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

class ReflectionTest : public GlScene {
 protected:
  void Build() {
    MakeCamera({0, 3, -10}, {0, 0, 2});
    MakeSun({50, 30, 0});
    // A basin floor under the surface, and the surface: a still mirror-like sheet of water.
    MakeBox("Floor", {0, -1.5f, 0}, {24, 0.5f, 24}, {0.1f, 0.7f, 0.1f, 1});
    auto* water = GameObject::Create("Water");
    surface = water->AddComponent<MeshRenderer>(Mesh::Plane(20, 20),
                                                Material{{0.15f, 0.35f, 0.6f, 0.85f}});
    mirror = water->AddComponent<PlanarReflection>();
    mirror->strengthFacing = mirror->strengthGrazing = 0.9f;
    mirror->distortion = 0.f;
    // The red tower on the far bank.
    tower = MakeBox("Tower", {0, 4, 12}, {3, 8, 3}, {0.9f, 0.1f, 0.1f, 1});
  }
  // Where the tower's mirror image lies: its front face, reflected in the water.
  Pixel MirroredTower() const { return AtWorld({0, -2.5f, 10.4f}); }
  Pixel Water() const { return AtWorld({6, 0, 2}); }
  static bool Red(Pixel p) { return p.r > 120 && p.r > p.b * 2 && p.r > p.g * 2; }

  MeshRenderer* surface = nullptr;
  PlanarReflection* mirror = nullptr;
  MeshRenderer* tower = nullptr;
};

TEST_F(ReflectionTest, TheTowerAppearsMirroredInTheWater) {
  Build();
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 1);
  EXPECT_TRUE(Red(MirroredTower()))
      << MirroredTower().r << "," << MirroredTower().g << "," << MirroredTower().b;
  // Beside the tower's image the water shows the sky: blue, not the floor under it.
  Pixel w = Water();
  EXPECT_GT(w.b, w.r + 40);
  EXPECT_GT(w.b, w.g);
  EXPECT_GT(mirror->info().width, 0);
  EXPECT_EQ(mirror->info().width, static_cast<int>(kWidth * mirror->resolutionScale));

  // Without the tower, its image goes too.
  tower->SetEnabled(false);
  Capture();
  EXPECT_FALSE(Red(MirroredTower()));
}

TEST_F(ReflectionTest, PlainWaterShowsNoTower) {
  Build();
  mirror->SetEnabled(false);
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 0);
  EXPECT_FALSE(Red(MirroredTower()));
}

TEST_F(ReflectionTest, NothingIsReflectedThatCannotBeSeen) {
  Build();
  // Looking away from the water, well back from it.
  Camera::main()->transform().SetPosition({0, 3, -40});
  Camera::main()->transform().LookAt({0, 3, -70});
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 0);
  // From under the surface there is nothing to mirror.
  Camera::main()->transform().SetPosition({0, -0.5f, -10});
  Camera::main()->transform().LookAt({0, -0.5f, 0});
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 0);
}

TEST_F(ReflectionTest, WaterHiddenBehindAWallIsNotMirroredUntilItShowsAgain) {
  Build();
  auto* wall = MakeBox("Wall", {0, 2, -7}, {30, 10, 0.5f}, {0.6f, 0.6f, 0.6f, 1});
  tw.Frames(3);  // the GPU's count of the hidden surface comes back
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 0);
  wall->SetEnabled(false);
  tw.Frames(3);
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 1);
  EXPECT_TRUE(Red(MirroredTower()));
}

TEST_F(ReflectionTest, AnOpaqueWallMirrorShowsWhatStandsBeforeIt) {
  MakeCamera({0, 2, -6}, {0, 2, 0});
  MakeSun({50, 30, 0});
  // A mirror on the wall ahead, facing the camera, and a red box beside the camera.
  auto* glass = GameObject::Create("Mirror");
  glass->transform().SetPosition({0, 2, 0});
  glass->transform().SetEulerAngles({-90, 0, 0});  // the plane's up turned towards -Z
  glass->AddComponent<MeshRenderer>(Mesh::Plane(8, 4), Material{{0.8f, 0.8f, 0.85f, 1.f}});
  auto* mirrorOfWall = glass->AddComponent<PlanarReflection>();
  mirrorOfWall->strengthFacing = mirrorOfWall->strengthGrazing = 1.f;
  mirrorOfWall->distortion = 0.f;
  // Unlit, so the side that faces the glass is as red as the rest.
  MakeBox("Box", {1.5f, 2, -4}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1})->material.unlit = true;
  Capture();
  EXPECT_EQ(render().lastFrameStats().reflections, 1);
  // The box's image lies as far behind the glass as the box stands before it.
  EXPECT_TRUE(Red(AtWorld({1.5f, 2, 3.6f})));
  EXPECT_FALSE(Red(AtWorld({-1.5f, 2, 3.6f})));
}

TEST(PlanarReflectionPlane, FollowsItsObjectAndOffset) {
  TestWorld tw;
  auto* o = GameObject::Create("Mirror");
  o->transform().SetPosition({1, 2, 3});
  auto* r = o->AddComponent<PlanarReflection>();
  r->planeOffset = 0.5f;
  Vector4 p = r->plane();
  EXPECT_NEAR(p.y, 1.f, 1e-6f);
  EXPECT_NEAR(p.w, -2.5f, 1e-5f);
  // A wall mirror facing +Z through the origin.
  o->transform().SetPosition({0, 0, 0});
  o->transform().SetEulerAngles({90, 0, 0});
  r->planeOffset = 0.f;
  p = r->plane();
  EXPECT_NEAR(std::fabs(p.z), 1.f, 1e-5f);
  EXPECT_NEAR(p.w, 0.f, 1e-5f);
}

}  // namespace
}  // namespace mc::test
