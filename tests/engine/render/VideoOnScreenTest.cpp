// A made clip played headless through the offscreen GL context: the picture due at each game
// time is what the frame shows, letterboxed on a screen of other proportions; a damaged file
// leaves the scene's own still card on screen.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/Platform.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ColourClip.h"
#include "tests/support/TestWorld.h"

namespace mc {
namespace {

class VideoOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // 4:3 frames for a 16:9 clip: black bars above and below the picture.
    platform = Platform::Create({.headless = true, .frames = true, .width = 320, .height = 240});
    if (!platform->hasGpu()) GTEST_SKIP() << "no GL context: " << platform->error();
    platform->Install(tw.world);
    tw.world.AddSystem(&audio);
    clip.colours = {
        {0.86f, 0.16f, 0.16f, 1.f}, {0.16f, 0.78f, 0.24f, 1.f}, {0.16f, 0.24f, 0.86f, 1.f}};
    std::string error;
    ASSERT_TRUE(clip.Write(dir.path() / "clip.mp4", error)) << error;
    // The scene's still card: a grey panel the video covers while it plays.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {320, 240};
    auto* card = GameObject::Create("Card", &canvas->transform());
    card->AddComponent<RectTransform>()->FillParent();
    card->AddComponent<Image>()->color = kCard;
  }
  void TearDown() override {
    if (!platform) return;
    tw.world.Shutdown();
    tw.world.RemoveSystem(&audio);
    platform.reset();
  }

  Color PixelAt(int x, int yFromTop) {
    platform->render().CaptureNextFrame();
    tw.Frame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(platform->render().ReadFrame(px, w, h));
    const std::uint8_t* p = &px[(static_cast<std::size_t>(yFromTop) * w + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
  }

  static constexpr Color kCard{0.5f, 0.5f, 0.5f, 1.f};
  test::TestWorld tw;
  AudioSystem audio;
  std::unique_ptr<Platform> platform;
  test::TempDir dir;
  test::ColourClip clip;
};

TEST_F(VideoOnScreen, EachPictureIsOnScreenAtItsTime) {
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->Play((dir.path() / "clip.mp4").string());
  const double start = Time::unscaledTime;
  for (double due : {0.3, 1.4, 2.6}) {
    SCOPED_TRACE(due);
    tw.Seconds(start + due - Time::unscaledTime);
    Color centre = PixelAt(160, 120);
    EXPECT_TRUE(test::LooksLike(centre, clip.At(player->time()))) << centre.r << " " << centre.g;
    // The picture is 320 x 180 in the middle: rows 30 to 209.
    EXPECT_TRUE(test::LooksLike(PixelAt(160, 12), Color::Black()));
    EXPECT_TRUE(test::LooksLike(PixelAt(160, 228), Color::Black()));
    EXPECT_TRUE(test::LooksLike(PixelAt(4, 40), clip.At(player->time())));
  }
  // Skipped: the still card is back.
  player->Stop();
  EXPECT_TRUE(test::LooksLike(PixelAt(160, 120), kCard));
}

TEST_F(VideoOnScreen, ADamagedFileLeavesTheStillCard) {
  std::ofstream(dir.path() / "broken.mp4") << "this is not a video";
  Log::ClearMemory();
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->Play((dir.path() / "broken.mp4").string());
  tw.Seconds(0.5);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(test::LooksLike(PixelAt(160, 120), kCard));
  EXPECT_TRUE(test::LooksLike(PixelAt(160, 12), kCard));
  EXPECT_TRUE(Log::Contains("broken.mp4 cannot be played"));
}

}  // namespace
}  // namespace mc
