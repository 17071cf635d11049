// The UI of a canvas costs a few draws, not one per widget: every shape and glyph of it goes into
// one vertex buffer with one glyph atlas, and only a picture (a video frame, a render texture)
// starts a draw of its own. Counted on the HUD of a played level and on small canvases whose
// draws are known, with the world's cameras off so that every draw of the frame is the UI's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTextureImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

class UiDrawCount : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<EngineSystems>(
        w.world, EngineOptions{.headless = true, .frames = true, .width = 1280, .height = 720});
    if (!engine->platform().hasGpu()) GTEST_SKIP() << "no GL context";
    render().drawEveryFrame = true;
  }
  void TearDown() override { engine.reset(); }
  RenderSystem& render() { return engine->platform().render(); }

  // One frame with every camera off: what is drawn is the UI alone.
  RenderSystem::Stats UiFrame() {
    for (Camera* c : Camera::allCameras()) c->SetEnabled(false);
    w.Frame();
    return render().lastFrameStats();
  }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  GameObject* Widget(const char* name, Transform* parent, Vector2 at, Vector2 size) {
    auto* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Place({0, 0}, at, size);
    return o;
  }

  test::TestWorld w;
  std::unique_ptr<EngineSystems> engine;
};

TEST_F(UiDrawCount, ThePlayedLevelsHudIsAFewDraws) {
  RegisterGameScenes();
  StartAtLevel(1);
  render().drawEveryFrame = false;  // the loading screen needs no pictures
  w.Seconds(9.2);
  for (int i = 0; i < 900 && !Active("Canvas/GpUiManager/ObjectiveDialogue"); ++i) w.Frame();
  ASSERT_TRUE(Active("Canvas/GpUiManager/ObjectiveDialogue"));
  GameObject::Find("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok")->GetComponent<Button>()->Click();
  render().drawEveryFrame = true;
  w.Seconds(1.0);
  ASSERT_TRUE(Active("RobotControls"));
  ASSERT_TRUE(Active("Map"));

  RenderSystem::Stats s = UiFrame();
  // The controls, the health bar, the counter, the minimap with its markers and labels.
  EXPECT_GE(s.uiElements, 20);
  EXPECT_EQ(s.textureViews, 0);
  EXPECT_GE(s.drawCalls, 1);
  EXPECT_LE(s.drawCalls, 3) << "over " << s.uiElements << " widgets";
}

TEST_F(UiDrawCount, ShapesAndTextOfEverySizeShareADrawAndAPictureBreaksIt) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    auto* button = Widget("Button", &canvas->transform(),
                          {40.f + 90.f * static_cast<float>(i), 60.f}, {80, 80});
    auto* img = button->AddComponent<Image>();
    img->shape = i % 3 == 0   ? Image::Shape::Circle
                 : i % 3 == 1 ? Image::Shape::Rounded
                              : Image::Shape::Solid;
    img->fillAmount = i % 2 ? 0.6f : 1.f;
    auto* label = GameObject::Create("Label", &button->transform());
    label->AddComponent<RectTransform>()->FillParent();
    auto* text = label->AddComponent<Text>();
    text->text = "size " + std::to_string(14 + 3 * i);
    text->fontSize = static_cast<float>(14 + 3 * i);
    text->bold = i % 2 == 1;
  }
  RenderSystem::Stats s = UiFrame();
  EXPECT_EQ(s.uiElements, 24);
  EXPECT_EQ(s.drawCalls, 1) << "shapes and glyphs of twelve sizes, bold and regular";

  // A picture after them is a draw of its own, and the shape over it another.
  RenderTexture::Ptr first = RenderTexture::Create(64, 64, 1);
  RenderTexture::Ptr second = RenderTexture::Create(64, 64, 1);
  auto* pic = Widget("Picture", &canvas->transform(), {600, 400}, {128, 128});
  pic->AddComponent<RenderTextureImage>()->texture = first;
  auto* again = Widget("Again", &canvas->transform(), {800, 400}, {128, 128});
  auto* image = again->AddComponent<RenderTextureImage>();
  again->SetActive(false);
  Widget("Over", &canvas->transform(), {620, 420}, {40, 40})->AddComponent<Image>();
  GameObject::Create("FirstCamera")->AddComponent<Camera>()->targetTexture = first;
  GameObject::Create("SecondCamera")->AddComponent<Camera>()->targetTexture = second;
  w.Frame();  // the cameras draw their textures once, so that there are pictures to show
  s = UiFrame();
  EXPECT_EQ(s.uiElements, 26);
  EXPECT_EQ(s.drawCalls, 3);
  // A second picture of the same texture next to the first shares its draw; one of another
  // texture has its own.
  again->SetActive(true);
  image->texture = first;
  s = UiFrame();
  EXPECT_EQ(s.uiElements, 27);
  EXPECT_EQ(s.drawCalls, 3);
  image->texture = second;
  s = UiFrame();
  EXPECT_EQ(s.drawCalls, 4);
}

// Text of many large sizes fills the atlas part-way through a frame: it is emptied and packed
// again, and the label drawn before that still shows its own glyphs.
TEST_F(UiDrawCount, ALabelDrawnBeforeTheAtlasIsEmptiedKeepsItsGlyphs) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* label = Widget("Label", &canvas->transform(), {20, 640}, {400, 60});
  auto* text = label->AddComponent<Text>();
  text->text = "Rescue 42";
  text->fontSize = 40.f;
  text->alignment = TextAnchor::UpperLeft;
  const Rect area{20, 640, 400, 60};
  auto labelPixels = [&] {
    render().CaptureNextFrame();
    UiFrame();
    std::vector<std::uint8_t> px;
    int width = 0, height = 0;
    EXPECT_TRUE(render().ReadFrame(px, width, height));
    std::vector<std::uint8_t> out;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        out.insert(out.end(), p, p + 3);
      }
    return out;
  };
  const std::vector<std::uint8_t> alone = labelPixels();
  int ink = 0;
  for (std::size_t i = 0; i < alone.size(); i += 3) ink += alone[i] > 128;
  ASSERT_GT(ink, 200) << "the label is drawn";

  for (int size = 120; size <= 260; size += 10) {
    auto* big = Widget("Big", &canvas->transform(), {0, 0}, {1280, 300});
    auto* t = big->AddComponent<Text>();
    t->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    t->fontSize = static_cast<float>(size);
    t->wrap = false;
    t->alignment = TextAnchor::LowerLeft;
    t->color = Color{1.f, 1.f, 1.f, 0.2f};
  }
  const std::uint64_t generation = Fonts::Atlas().generation;
  EXPECT_TRUE(labelPixels() == alone) << "the label's pixels changed";
  EXPECT_GT(Fonts::Atlas().generation, generation) << "the atlas filled up in that frame";
  EXPECT_TRUE(labelPixels() == alone) << "the label's pixels changed";
}

}  // namespace
