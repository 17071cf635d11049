// The robot selection's portraits are the real robots drawn into textures: each card's
// picture is painted in its own robot's colours, and in no other's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTextureImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "game/frontend/FrontEndContent.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/RobotBuilder.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";  // the software GL driver's shader compiler keeps its allocations
}

using namespace mc;

namespace {

struct Rgb {
  float r, g, b;
};

// Colour without its brightness: lighting changes how bright a part is, not its hue.
Rgb Chroma(float r, float g, float b) {
  float s = std::max(r + g + b, 1e-4f);
  return {r / s, g / s, b / s};
}
float Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

class RobotPortraits : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = Platform::Create({.headless = true, .frames = true, .width = 1280, .height = 720});
    if (!platform->hasGpu()) GTEST_SKIP() << "no GL context: " << platform->error();
    platform->Install(w.world);
    RegisterGameScenes();
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frames(2);
  }
  void TearDown() override {
    w.world.Shutdown();
    platform.reset();
  }

  // The screen rectangle of the picture of the card shown now (bottom-left origin).
  Rect ShownPortrait() const {
    Rect found{};
    ForEachUiElement([&](GameObject* o, const UiLayout& l, Canvas&) {
      if (auto* img = o->GetComponent<RenderTextureImage>(); img && img->isActiveAndEnabled())
        found = l.screen();
    });
    return found;
  }

  // Of the portrait's pixels, the share whose hue is that of `colour` (and bright enough to
  // be a lit part rather than the background).
  float Share(const std::vector<std::uint8_t>& px, int width, int height, const Rect& r,
              Color colour) const {
    Rgb want = Chroma(colour.r, colour.g, colour.b);
    int match = 0, total = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        ++total;
        if (p[0] + p[1] + p[2] < 90) continue;
        match += Distance(Chroma(p[0], p[1], p[2]), want) < 0.05f;
      }
    return total ? static_cast<float>(match) / static_cast<float>(total) : 0.f;
  }

  test::TestWorld w;
  std::unique_ptr<Platform> platform;
};

TEST_F(RobotPortraits, EachCardShowsItsOwnRobotInItsOwnColours) {
  auto* menu = GameObject::Find("Canvas/MainMenu")->GetComponent<MainMenuHandler>();
  menu->GarageClicked();
  w.Frames(2);
  auto* robots = GameObject::Find("Canvas/RobotSelection")->GetComponent<RobotSelectionHandler>();
  const auto& cards = FrontEndContent::Get().robots;
  // Each card's paint: its robot's body, or its own colour for a card that plays another's.
  std::vector<Color> paint;
  for (std::size_t i = 0; i < cards.size(); ++i)
    paint.push_back(static_cast<int>(i) == cards[i].plays
                        ? RobotDesigns().at(static_cast<std::size_t>(cards[i].plays)).body
                        : cards[i].colour);

  for (std::size_t card = 0; card < cards.size(); ++card) {
    SCOPED_TRACE("card " + std::to_string(card) + " (" + cards[card].name + ")");
    ASSERT_EQ(robots->shownRobot(), static_cast<int>(card));
    platform->render().CaptureNextFrame();
    w.Frame();
    std::vector<std::uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(platform->render().ReadFrame(px, width, height));
    Rect r = ShownPortrait();
    ASSERT_GT(r.width, 100.f);
    float own = Share(px, width, height, r, paint[card]);
    EXPECT_GT(own, 0.025f) << "the robot's body colour covers a good part of its picture";
    for (std::size_t other = 0; other < cards.size(); ++other) {
      if (other == card) continue;
      EXPECT_LT(Share(px, width, height, r, paint[other]), own / 4) << other;
    }
    robots->ArrowClicked(false);
    w.Frames(2);
  }
}

}  // namespace
