// A mesh group half out of view draws only the parts the view sees: fewer triangles than the
// whole group, the same frame as its parts drawn alone, and a part whose corner is just
// inside the frustum's edge is still drawn.
#include <cmath>

#include "engine/render/MeshGroup.h"
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

class MeshGroupCullingTest : public GlScene {
 protected:
  static constexpr int kBoxes = 8;
  static constexpr long long kBoxTriangles = 12;
  // A row of unit boxes along x at 0, 2, 4 ..., grouped as a city block groups its buildings.
  std::vector<GameObject*> MakeRow(bool grouped) {
    auto* root = GameObject::Create("Block");
    if (grouped) root->AddComponent<MeshGroup>();
    for (int i = 0; i < kBoxes; ++i) {
      auto* o = GameObject::Create("Box", &root->transform());
      o->transform().SetLocalPosition({2.f * static_cast<float>(i), 0, 0});
      o->AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), Material{{0.9f, 0.2f, 0.1f, 1}});
    }
    return {root};
  }
  struct Frame {
    std::vector<std::uint8_t> pixels;
    long long triangles;
  };
  Frame Draw(bool grouped) {
    std::vector<GameObject*> made = MakeRow(grouped);
    Capture();
    Frame f{px, render().lastFrameStats().triangles};
    for (GameObject* o : made) tw.world.DestroyNow(o);
    return f;
  }
};

TEST_F(MeshGroupCullingTest, AGroupDrawsOnlyThePartsInViewAndTheSameFrame) {
  // The camera looks along +z from 10 m in front of the row; its right edge at the far side
  // of the boxes (10.5 m away) lies this far right of the camera.
  const float edge = 10.5f * std::tan(glm::radians(30.f)) * kWidth / kHeight;
  // The left corner of box 5's far face, just inside the right edge or just outside it.
  const float corner = 2.f * 5 - 0.5f;
  struct Case {
    const char* name;
    float cameraX;
    long long boxesSeen;
  } cases[] = {
      {"box 5 just inside", corner - edge + 0.05f, 6},
      {"box 5 just outside", corner - edge - 0.05f, 5},
      {"the whole row", 7.f, kBoxes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera({c.cameraX, 0, -10}, {c.cameraX, 0, 0});
    if (c.boxesSeen == kBoxes) cam->transform().SetPosition({c.cameraX, 0, -30});
    const Frame alone = Draw(false);
    const Frame grouped = Draw(true);
    EXPECT_EQ(alone.triangles, c.boxesSeen * kBoxTriangles);
    EXPECT_EQ(grouped.triangles, alone.triangles) << "the parts in view, no more";
    int differ = 0;
    for (std::size_t i = 0; i < alone.pixels.size(); ++i)
      differ += std::abs(int(alone.pixels[i]) - int(grouped.pixels[i])) > 2;
    EXPECT_LT(differ, 20) << "the same frame as the parts drawn alone";
    tw.world.DestroyNow(cam->gameObject());
  }
}

}  // namespace
}  // namespace mc::test
