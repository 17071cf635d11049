/*
 * Takes a rewarded video through AdsPlugin from consent to reward, with load time, video length
 * and failures set through PlayerPrefs keys. The plugin has to be initialised before a request
 * starts a load; a show then plays the loaded video or waits for one still loading, and a video
 * watched to its end calls the handlers on onCompleteRewardedVideo. Time moves only as the tests
 * step their world, so each wait is chosen to fall just before or after a load or a video ends.
 * RewardedVideoAd and MediationPartners are shared by all tests, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/MediationPartners.h"
#include "engine/platform/RewardedVideoAd.h"
#include "game/ads/AdsPlugin.h"
#include "game/ads/MediationSettings.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// A started advertising service on the local network: loads take 0.5 s, videos 2 s.
class Ads : public ::testing::Test {
 protected:
  void SetUp() override {
    RewardedVideoAd::Reset();
    MediationPartners::Reset();
    PlayerPrefs::SetFloat("adnet.loadDelay", 0.5f);
    PlayerPrefs::SetFloat("adnet.videoSeconds", 2.f);
    ads = GameObject::Create("AdsPlugin")->AddComponent<AdsPlugin>();
  }
  // The handlers go first because they capture this fixture. The frame after Destroy runs while
  // the world still exists.
  void TearDown() override {
    ads->onCompleteRewardedVideo.Clear();
    Destroy(ads->gameObject());
    w.Frame();
    RewardedVideoAd::Reset();
  }
  void Request() { ads->requestRewardedVideo(MediationSettings::rewardedAdUnitId); }
  // Under 2 s leaves the video playing; 2.2 s takes it past its end.
  void Watch(double seconds) {
    ads->showRewardedVideo();
    w.Seconds(seconds);
  }
  // Adds a handler that records its tag in rewards. The address of keys[tag] is the handler's
  // identity for a later removal, so tags must be 0 to 3; the ints themselves are never read.
  void Count(int tag) {
    ads->onCompleteRewardedVideo +=
        AdsPlugin::RewardHandler::FromFunction([this, tag] { rewards.push_back(tag); }, &keys[tag]);
  }

  test::TestWorld w;
  AdsPlugin* ads = nullptr;
  std::vector<int> rewards;
  int keys[4] = {};
};
}  // namespace

TEST_F(Ads, BeforeStartLoadAndShowDoNothing) {
  Request();
  ads->showRewardedVideo();
  // Twice the load delay, so a load that was merely late would have shown up.
  w.Seconds(1.0);
  EXPECT_EQ(RewardedVideoAd::Instance().loadCount(), 0);
  EXPECT_FALSE(ads->rewardedAvailable());
}

TEST_F(Ads, ConsentReachesRequestsAndPartners) {
  for (bool consent : {false, true}) {
    SCOPED_TRACE(consent);
    // Drops the first pass's request, so lastRequest() below can only be the one made with this
    // consent.
    RewardedVideoAd::Reset();
    ads->initiliazePlugin(consent);
    EXPECT_EQ(MediationPartners::restrictedDataCollection(), !consent);
    EXPECT_EQ(MediationPartners::secondPartnerConsent(), consent);
    EXPECT_EQ(MediationPartners::thirdPartnerConsent(), consent);
    Request();
    const AdRequest& r = RewardedVideoAd::Instance().lastRequest();
    EXPECT_EQ(r.extras.at("npa"), consent ? "0" : "1");
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.testDevices.size(), 2u);
    EXPECT_TRUE(Log::Contains(std::string("initiliazePlugin with consent: ") +
                              (consent ? "True" : "False")));
  }
}

TEST_F(Ads, ReadyThenClosedEarlyThenWatched) {
  ads->initiliazePlugin(true);
  Count(0);
  Request();
  w.Seconds(0.6);
  ASSERT_TRUE(ads->rewardedAvailable());
  EXPECT_FALSE(RewardedVideoAd::Instance().isShowing()) << "loaded, not shown unasked";
  Request();  // already loaded: no second load
  EXPECT_EQ(RewardedVideoAd::Instance().loadCount(), 1);

  Watch(1.0);
  ASSERT_TRUE(RewardedVideoAd::Instance().isShowing());
  // Closed 1 s into a 2 s video. The 3 s that follow pass the point where it would have ended, so
  // a reward paid late would be caught.
  RewardedVideoAd::Instance().Close();
  w.Seconds(3.0);
  EXPECT_TRUE(rewards.empty()) << "closing early pays nothing";
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoClosed"));
  EXPECT_FALSE(ads->rewardedAvailable()) << "a shown video is used up";

  Request();
  w.Seconds(0.6);
  Watch(2.2);
  EXPECT_EQ(rewards, std::vector<int>{0});
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoRewarded event received for 1 reward"));
  RewardedVideoAd::Instance().Close();
}

// A press while the video loads is kept: the player is told it is loading, and it plays once in.
// With no screen left waiting for the reward it does not play; a failed load says so.
TEST_F(Ads, AShowWhileLoadingSaysSoAndPlaysOnceLoaded) {
  ads->initiliazePlugin(true);
  auto& ad = RewardedVideoAd::Instance();
  struct Case {
    const char* name;
    bool screenWaits;
    int fill;
  };
  // The cases share one plugin and one service, so each must end with no video loaded or showing.
  for (Case c :
       {Case{"waiting screen", true, 1}, Case{"screen gone", false, 1}, Case{"no fill", true, 0}}) {
    SCOPED_TRACE(c.name);
    ads->onCompleteRewardedVideo.Clear();
    if (c.screenWaits) Count(0);
    PlayerPrefs::SetInt("adnet.fill", c.fill);
    // Without this, the "not ready yet" line of an earlier case would satisfy the check below.
    Log::ClearMemory();
    Request();
    ads->showRewardedVideo();
    EXPECT_TRUE(Log::Contains("Reward based video ad is not ready yet"));
    EXPECT_TRUE(ads->waitingToShow());
    EXPECT_EQ(ads->notice(), VideoWaitNotice::kLoading);
    EXPECT_FALSE(ad.isShowing());
    w.Seconds(0.4);  // still loading
    EXPECT_EQ(ads->notice(), VideoWaitNotice::kLoading);
    // 0.7 s in all, past the 0.5 s load, so the kept press has been settled by now: played,
    // dropped or failed.
    w.Seconds(0.3);
    EXPECT_FALSE(ads->waitingToShow());
    const bool plays = c.screenWaits && c.fill == 1;
    EXPECT_EQ(ad.isShowing(), plays);
    EXPECT_EQ(ads->notice(), c.fill == 1 ? "" : VideoWaitNotice::kNoVideo);
    if (plays) {
      w.Seconds(2.2);
      EXPECT_EQ(rewards, std::vector<int>{0});
      ad.Close();
      rewards.clear();
    }
    w.Seconds(3.5);
    EXPECT_EQ(ads->notice(), "") << "the no-video line goes by itself";
    if (c.fill == 1 && !plays) {
      EXPECT_TRUE(ads->rewardedAvailable()) << "kept for the next press";
      // Shows and closes the kept video to use it up; otherwise the next case would find one ready
      // and never wait.
      ads->showRewardedVideo();
      ad.Close();
    }
  }
  // A press with nothing loading (never asked for) waits for nothing.
  ads->showRewardedVideo();
  EXPECT_FALSE(ads->waitingToShow());
  EXPECT_EQ(ads->notice(), "");
}

// Handlers run in the order they were added, here 1 then 2. Nothing may be paid at 1.9 s of the 2
// s video; by 2.2 s both have been called.
TEST_F(Ads, RewardReachesEveryHandlerInOrderOnALaterFrame) {
  ads->initiliazePlugin(false);
  Count(1);
  Count(2);
  Request();
  w.Seconds(0.6);
  ads->showRewardedVideo();
  auto& ad = RewardedVideoAd::Instance();
  w.Seconds(1.9);
  EXPECT_TRUE(rewards.empty()) << "the video has not ended yet";
  w.Seconds(0.3);
  EXPECT_EQ(rewards, (std::vector<int>{1, 2}));
  ad.Close();
  // Removal goes by the key's address alone, so an empty function is enough to name the handler.
  ads->onCompleteRewardedVideo -= AdsPlugin::RewardHandler::FromFunction({}, &keys[1]);
  ads->onCompleteRewardedVideo -= AdsPlugin::RewardHandler::FromFunction({}, &keys[2]);
  rewards.clear();
  Request();
  w.Seconds(0.6);
  Watch(2.2);
  EXPECT_TRUE(rewards.empty()) << "no screen registered: the reward is dropped";
  ad.Close();
}

TEST_F(Ads, LoadFailuresAreLoggedAndNothingIsLoaded) {
  ads->initiliazePlugin(true);
  PlayerPrefs::SetInt("adnet.fill", 0);
  Request();
  w.Seconds(0.6);
  EXPECT_FALSE(ads->rewardedAvailable());
  EXPECT_TRUE(
      Log::Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  PlayerPrefs::SetInt("adnet.fill", 1);
  // Fill is back at 1, so this second failure can only come from the error rate.
  PlayerPrefs::SetInt("adnet.errorRate", 1);
  Request();
  w.Seconds(0.6);
  EXPECT_TRUE(Log::Contains("with message: Network error"));
  // One load for each of the two requests, so neither failure started another.
  EXPECT_EQ(RewardedVideoAd::Instance().loadCount(), 2) << "no retry of its own";
}

// The first plugin keeps its place: a second one is gone after a frame, and Instance() still gives
// the first.
TEST_F(Ads, OneInstanceForTheRun) {
  auto* second = GameObject::Create("AdsPlugin2")->AddComponent<AdsPlugin>();
  (void)second;
  w.Frame();
  EXPECT_EQ(AdsPlugin::Instance(), ads);
  EXPECT_EQ(GameObject::Find("AdsPlugin2"), nullptr);
}
