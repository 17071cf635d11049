// The local advertising network's video: its clip plays full screen under the countdown and the
// close control, and a clip that cannot be played leaves the countdown on black.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/RewardedVideoAd.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/RawImage.h"
#include "tests/support/ColourClip.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

class RewardedVideoOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    RewardedVideoAd::Reset();
    clip.colours = {{0.86f, 0.16f, 0.16f, 1.f}, {0.16f, 0.24f, 0.86f, 1.f}};
    clip.sound = false;
    std::string error;
    ASSERT_TRUE(clip.Write(dir.path() / "ad.mp4", error)) << error;
  }
  void TearDown() override { RewardedVideoAd::Reset(); }

  // Loads and shows a video of `seconds` with `clipFile`; the overlay once it shows.
  GameObject* Show(const std::string& clipFile, float seconds) {
    auto& ad = RewardedVideoAd::Instance();
    AdNetworkConfig c;
    c.loadDelay = 0.f;
    c.videoSeconds = seconds;
    c.clip = clipFile;
    ad.SetConfig(c);
    ad.OnAdRewarded += RewardedVideoAd::Rewarded::FromFunction(
        [this](double, const std::string&) { ++rewards; }, this);
    ad.LoadAd({}, "unit");
    tw.Frames(2);
    EXPECT_TRUE(ad.IsLoaded());
    ad.Show();
    tw.Frame();
    return GameObject::Find("RewardedVideoAd");
  }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }

  TestWorld tw;
  TempDir dir;
  ColourClip clip;
  int rewards = 0;
};

TEST_F(RewardedVideoOverlay, TheClipPlaysUnderTheCountdownAndLoops) {
  GameObject* overlay = Show((dir.path() / "ad.mp4").string(), 3.f);
  ASSERT_NE(overlay, nullptr);
  auto* player = overlay->GetComponent<VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->showingVideo());
  EXPECT_TRUE(Active("RewardedVideoAd/VideoScreen"));
  // Under the controls: drawn first.
  EXPECT_EQ(overlay->children()[0]->name, "VideoScreen");
  EXPECT_TRUE(Active("RewardedVideoAd/CountdownPill/Countdown"));
  EXPECT_TRUE(Active("RewardedVideoAd/CloseAd"));
  EXPECT_FALSE(Active("RewardedVideoAd/Title"));
  EXPECT_TRUE(LooksLike(player->screen()->Sample(0.5f, 0.5f), clip.colours[0]));
  // Two seconds of clip, three of video: it starts over, and pays at the end of the three.
  tw.Seconds(2.4);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(LooksLike(player->screen()->Sample(0.5f, 0.5f), clip.colours[0]));
  EXPECT_EQ(rewards, 0);
  tw.Seconds(0.7);
  EXPECT_EQ(rewards, 1);
  RewardedVideoAd::Instance().Close();
  tw.Frame();
  EXPECT_FALSE(Active("RewardedVideoAd"));
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(RewardedVideoOverlay, WithoutItsClipTheCountdownShowsOnBlackAndStillPays) {
  Log::ClearMemory();
  GameObject* overlay = Show((dir.path() / "missing.mp4").string(), 1.f);
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->GetComponent<VideoPlayer>()->showingVideo());
  EXPECT_TRUE(Active("RewardedVideoAd/Title"));
  EXPECT_TRUE(Active("RewardedVideoAd/CountdownPill/Countdown"));
  EXPECT_TRUE(Log::Contains("missing.mp4 cannot be played"));
  tw.Seconds(1.2);
  EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace mc::test
