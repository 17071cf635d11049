// Mesh groups: robots of many parts drawn one draw per set of parts, each part where its own
// transform puts it and in its own colour; equal shapes built apart share one batch.
#include "engine/render/MeshGroup.h"
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

class MeshGroupTest : public GlScene {
 protected:
  // A "robot": a root with a red ball of a body on the left and a green box of an arm on the
  // right, each part's mesh built for each robot, as a builder does.
  struct Robot {
    GameObject* root;
    MeshRenderer* body;
    MeshRenderer* arm;
  };
  Robot MakeRobot(const Vector3& at, bool grouped) {
    auto* root = GameObject::Create("Robot");
    root->transform().SetPosition(at);
    if (grouped) root->AddComponent<MeshGroup>();
    auto part = [&](const char* name, const Vector3& local, Mesh::Ptr mesh, Color c) {
      auto* o = GameObject::Create(name, &root->transform());
      o->transform().SetLocalPosition(local);
      return o->AddComponent<MeshRenderer>(std::move(mesh), Material{c});
    };
    // Too few triangles together for simpler levels of detail: what is drawn is the same near
    // or far, grouped or not.
    return Robot{root, part("Body", {-0.5f, 0, 0}, Mesh::Sphere(0.4f, 8), {1, 0, 0, 1}),
                 part("Arm", {0.5f, 0, 0}, Mesh::Box({0.7f, 0.7f, 0.7f}), {0, 1, 0, 1})};
  }
  int SceneDraws() { return render().lastFrameStats().sceneDraws; }
  static bool Red(Pixel p) { return p.r > p.g + 40 && p.r > p.b + 40; }
  static bool Green(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
};

TEST_F(MeshGroupTest, ManyRobotsOfTheSamePartsTakeOneDraw) {
  MakeCamera({0, 2, -14}, {0, 0, 0});
  struct Case {
    bool grouped;
    int robots;
    int draws;  // two part meshes alone, one joined mesh grouped
  } cases[] = {{false, 1, 2}, {false, 12, 2}, {true, 1, 1}, {true, 12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.robots << (c.grouped ? " grouped" : " alone"));
    std::vector<GameObject*> made;
    for (int i = 0; i < c.robots; ++i)
      made.push_back(MakeRobot({static_cast<float>(i % 4) * 2.5f - 4.f,
                                static_cast<float>(i / 4) * 1.5f - 1.f, 0},
                               c.grouped)
                         .root);
    Capture();
    EXPECT_EQ(SceneDraws(), c.draws);
    EXPECT_EQ(render().lastFrameStats().groupParts, c.grouped ? 2 * c.robots : 0);
    for (GameObject* o : made) tw.world.DestroyNow(o);
  }
}

TEST_F(MeshGroupTest, EachPartShowsWhereItsTransformPutsItInItsOwnColour) {
  MakeCamera({0, 0, -4}, {0, 0, 0});
  Robot r = MakeRobot({0, 0, 0}, true);
  Capture();
  EXPECT_TRUE(Red(AtWorld({-0.5f, 0, -0.3f})));
  EXPECT_TRUE(Green(AtWorld({0.5f, 0, -0.3f})));
  // The arm moves up out of where it was: the group follows its part's transform.
  r.arm->transform().SetLocalPosition({0.5f, 1.2f, 0});
  Capture();
  EXPECT_TRUE(Green(AtWorld({0.5f, 1.2f, -0.3f})));
  EXPECT_FALSE(Green(AtWorld({0.5f, 0, -0.3f}))) << "the arm is no longer there";
  // Switched off, the arm leaves the group's mesh; the body stays.
  r.arm->SetEnabled(false);
  Capture();
  EXPECT_FALSE(Green(AtWorld({0.5f, 1.2f, -0.3f})));
  EXPECT_TRUE(Red(AtWorld({-0.5f, 0, -0.3f})));
  EXPECT_EQ(render().lastFrameStats().groupParts, 1);
}

TEST_F(MeshGroupTest, SeeThroughPartsAreDrawnOnTheirOwn) {
  MakeCamera({0, 0, -4}, {0, 0, 0});
  Robot r = MakeRobot({0, 0, 0}, true);
  r.arm->material.color.a = 0.5f;
  Capture();
  EXPECT_EQ(render().lastFrameStats().groupParts, 1);
  const Pixel arm = AtWorld({0.5f, 0, -0.3f});
  EXPECT_GT(arm.g, arm.r + 20) << "the see-through arm is still drawn";
  EXPECT_TRUE(Red(AtWorld({-0.5f, 0, -0.3f})));
}

TEST_F(MeshGroupTest, GroupedFramesMatchUngroupedOnes) {
  MakeCamera({0, 3, -8}, {0, 0, 0});
  MakeSun({50, 30, 0});
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), Material{{0.5f, 0.5f, 0.5f, 1}});
  std::vector<std::uint8_t> frames[2];
  for (bool grouped : {false, true}) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i)
      made.push_back(MakeRobot({static_cast<float>(i) * 2.5f - 2.5f, 0.5f, 0}, grouped).root);
    for (int i = 0; i < 3; ++i) Capture();
    frames[grouped] = px;
    for (GameObject* o : made) tw.world.DestroyNow(o);
  }
  int differ = 0;
  for (std::size_t i = 0; i < frames[0].size(); ++i)
    differ += std::abs(int(frames[0][i]) - int(frames[1][i])) > 2;
  EXPECT_LT(differ, 20) << "shading, shadows and placement are the same grouped or not";
}

}  // namespace
}  // namespace mc::test
