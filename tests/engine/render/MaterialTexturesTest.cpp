// The authored models' surface textures on the GPU, in desktop GL and in OpenGL ES 3.0 (as a
// browser's WebGL 2 runs them): a base colour shows where the texture coordinates put it, a
// normal map turns the light on a flat face, and parts with different textures still draw as
// one mesh group.
#include "engine/render/MeshGroup.h"
#include "tests/engine/render/GlScene.h"

namespace mc::test {
namespace {

constexpr int kSide = 256;

// A square image, `left` on its left half (small u) and `right` on its right.
std::shared_ptr<const ModelTexture> Halves(std::array<std::uint8_t, 3> left,
                                           std::array<std::uint8_t, 3> right) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const auto& c = x < kSide / 2 ? left : right;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  return std::make_shared<const ModelTexture>(ModelTexture::FromImage(kSide, kSide, rgba));
}

// A normal map tilted along u by `tilt` (0 flat; positive leans the surface's normal towards +u).
std::shared_ptr<const ModelTexture> Tilted(float tilt) {
  const Vector3 n = glm::normalize(Vector3{tilt, 0.f, 1.f});
  const Vector3 c = (n * 0.5f + 0.5f) * 255.f;
  return Halves(
      {static_cast<std::uint8_t>(std::lround(c.x)), static_cast<std::uint8_t>(std::lround(c.y)),
       static_cast<std::uint8_t>(std::lround(c.z))},
      {static_cast<std::uint8_t>(std::lround(c.x)), static_cast<std::uint8_t>(std::lround(c.y)),
       static_cast<std::uint8_t>(std::lround(c.z))});
}

// A 2 x 2 m square facing -Z (towards a camera in front of it), u growing along +X and v
// along -Y, as the art tools project a front face.
Mesh::Ptr Quad() {
  auto m = std::make_shared<Mesh>();
  for (auto [x, y] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
    MeshVertex v;
    v.position = {x, y, 0.f};
    v.normal = {0.f, 0.f, -1.f};
    v.uv = {(x + 1.f) * 0.5f, (1.f - y) * 0.5f};
    v.tangent = {1.f, 0.f, 0.f, 1.f};
    m->vertices.push_back(v);
  }
  m->indices = {0, 2, 1, 0, 3, 2};
  m->RecalculateBounds();
  return m;
}

class MaterialTexturesTest : public GlScene, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    gles = GetParam();
    GlScene::SetUp();
    RenderSettings::fog = false;
    render().checkErrors = true;
  }
  MeshRenderer* MakeQuad(const char* name, const Vector3& at, Material m,
                         Transform* parent = nullptr) {
    auto* o = GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    return o->AddComponent<MeshRenderer>(Quad(), std::move(m));
  }
  void CaptureClean() {
    Capture();
    ASSERT_EQ(render().lastFrameStats().glErrors, 0);
  }
  static bool Reddish(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }
  static bool Bluish(Pixel p) { return p.b > p.r + 60 && p.b > p.g + 60; }
};

TEST_P(MaterialTexturesTest, ATexturedQuadShowsItsTextureWhereItsCoordinatesPutIt) {
  MakeCamera({0, 0, -4}, {0, 0, 0});
  Material textured;
  textured.unlit = true;  // the texture as it stands, no light on it
  textured.baseTexture = Halves({230, 20, 20}, {20, 20, 230});
  MakeQuad("Textured", {-1.2f, 0, 0}, textured);
  Material plain;
  plain.unlit = true;
  MakeQuad("Plain", {1.2f, 0, 0}, plain);
  CaptureClean();
  // Small u (the quad's left) is red, large u blue; the colour multiplies them (white here).
  EXPECT_TRUE(Reddish(AtWorld({-1.2f - 0.5f, 0, 0})));
  EXPECT_TRUE(Bluish(AtWorld({-1.2f + 0.5f, 0, 0})));
  // The plain quad beside it stays its own white (as the frame's tone curve shows white: a
  // neutral light grey, not tinted by the texture).
  const Pixel p = AtWorld({1.2f, 0, 0});
  EXPECT_GT(std::min({p.r, p.g, p.b}), 200);
  EXPECT_LE(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), 4);
}

TEST_P(MaterialTexturesTest, ANormalMapTurnsTheLightOnAFlatFace) {
  MakeCamera({0, 0, -6}, {0, 0, 0});
  // The sun shines from the camera's left (-X) and in front, along +X and +Z.
  Light* sun = MakeSun({0, 50, 0});
  sun->shadows = false;
  RenderSettings::ambientLight = Color{0.1f, 0.1f, 0.1f, 1.f};
  struct Case {
    const char* name;
    float tilt;  // of the normal along u (+X): negative leans it towards the sun
    float x;
  } cases[] = {{"Towards", -1.5f, -2.2f}, {"Flat", 0.f, 0.f}, {"Away", 1.5f, 2.2f}};
  for (const Case& c : cases) {
    Material m{{0.8f, 0.8f, 0.8f, 1.f}};
    m.normalTexture = Tilted(c.tilt);
    MakeQuad(c.name, {c.x, 0, 0}, m);
  }
  MakeQuad("Plain", {0, 2.2f, 0}, Material{{0.8f, 0.8f, 0.8f, 1.f}});
  CaptureClean();
  const int towards = AtWorld({-2.2f, 0, 0}).sum(), flat = AtWorld({0, 0, 0}).sum(),
            away = AtWorld({2.2f, 0, 0}).sum(), plain = AtWorld({0, 2.2f, 0}).sum();
  EXPECT_GT(towards, flat + 60);
  EXPECT_GT(flat, away + 60);
  // A flat normal map lights the face as its own normal does.
  EXPECT_NEAR(flat, plain, 12);
}

TEST_P(MaterialTexturesTest, PartsWithDifferentTexturesStayOneDraw) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto* robot = GameObject::Create("Robot");
  robot->AddComponent<MeshGroup>();
  Material red, blue;
  red.unlit = blue.unlit = true;
  red.baseTexture = Halves({230, 20, 20}, {230, 20, 20});
  MeshRenderer* left = MakeQuad("Left", {-1.1f, 0, 0}, red, &robot->transform());
  MeshRenderer* right = MakeQuad("Right", {1.1f, 0, 0}, blue, &robot->transform());
  CaptureClean();
  const int plainDraws = render().lastFrameStats().sceneDraws;
  blue.baseTexture = Halves({20, 20, 230}, {20, 20, 230});
  right->material = blue;
  CaptureClean();
  EXPECT_EQ(render().lastFrameStats().sceneDraws, plainDraws);
  EXPECT_EQ(render().lastFrameStats().groupParts, 2);
  // Each part still shows its own texture.
  EXPECT_TRUE(Reddish(AtWorld(left->transform().position())));
  EXPECT_TRUE(Bluish(AtWorld(right->transform().position())));
}

INSTANTIATE_TEST_SUITE_P(Contexts, MaterialTexturesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Gles" : "DesktopGl"; });

}  // namespace
}  // namespace mc::test
