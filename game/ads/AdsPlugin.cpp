/*
 * Carries a rewarded video from a screen's request to its reward. initiliazePlugin settles
 * permissions and consent, then attaches the handlers; until they are attached, requests and shows
 * return without effect. A request starts a load, and a show plays a loaded video or is remembered
 * in waitingToShow_ while one loads. The load handlers read that flag to play the video or tell
 * the player that none came, and the reward notification runs the screens' own handlers.
 */
#include "game/ads/AdsPlugin.h"

#include <sstream>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/MediationPartners.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/RewardedVideoAd.h"
#include "game/ads/AndroidPermissionsUsage.h"
#include "game/ads/MediationSettings.h"
#include "game/state/MyPrefKeys.h"

namespace mc {

namespace {
// How long the player is told that no video came.
constexpr float kNoVideoSeconds = 3.f;

const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}

// A number stored as an integer or a float ("set pref adnet.fill 0" stores an integer).
float StoredNumber(const std::string& key, float fallback) {
  auto v = PlayerPrefs::store().Get(key);
  // A stored 0 counts as an answer: adnet.fill 0 gives 0.f, while a missing key or a value of
  // another type gives the fallback.
  if (!v) return fallback;
  if (auto* i = std::get_if<int>(&*v)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&*v)) return *f;
  return fallback;
}
}  // namespace

// Searches the loaded scenes when no Awake has claimed the slot yet. The result is null if none
// holds the component, and the next call searches again.
AdsPlugin* AdsPlugin::Instance() {
  if (!_instance) {
    World::current().ForEachLoadedScene([](Scene& s) {
      // The return below leaves only this scene's callback, so the scenes after a match are
      // skipped here.
      if (_instance) return;
      for (auto* root : s.GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<AdsPlugin>(true)) {
          _instance = found;
          DontDestroyOnLoad(found->gameObject());
          return;
        }
    });
  }
  return _instance;
}

void AdsPlugin::Awake() {
  // A second copy removes its whole game object and fetches nothing. An object that Instance()
  // found before its Awake is already the holder and passes on.
  if (_instance && _instance != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  // Once per run, at start: the remote flag (it gates only banners and interstitials, which
  // this game never shows).
  RemoteConfig::FetchRemoteConfigCheck(ContentDir() / "frontend" / "remote_config.json");
}

void AdsPlugin::OnDestroy() {
  // The handlers are bound to this object, so they must go before it does. A destroyed duplicate
  // also comes through here, which is why only the holder clears the slot.
  DetachHandlers();
  notice_.Remove();
  if (_instance == this) _instance = nullptr;
}

void AdsPlugin::initiliazePlugin(bool userConsent) {
  auto* permissions = AndroidPermissionsUsage::Instance();
  if (!permissions->CheckPermissions()) permissions->AskForGrantPermissions();
  // Stored before any request can be built, because CreateAdRequest reads it each time.
  MediationSettings::userConsent = userConsent;
  RewardedVideoAd::Initialize(MediationSettings::applicationId);
  initializeRewardedVideo();
  // This call takes the opposite sense of the two below: consent true means restricted collection
  // false.
  MediationPartners::SetRestrictedDataCollection(!userConsent);
  MediationPartners::SetSecondPartnerConsent(userConsent);
  MediationPartners::SetThirdPartnerConsent(userConsent);
  Log::Debug(std::string("initiliazePlugin with consent: ") + TrueFalse(userConsent));
}

void AdsPlugin::initializeRewardedVideo() {
  // Detaching first lets this run again without leaving a handler attached twice, which could pay
  // one reward twice.
  DetachHandlers();
  rewardedAd = &RewardedVideoAd::Instance();
  rewardedAd->OnAdLoaded +=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoLoaded);
  rewardedAd->OnAdFailedToLoad +=
      RewardedVideoAd::FailedToLoad(this, &AdsPlugin::HandleRewardBasedVideoFailedToLoad);
  rewardedAd->OnAdOpening +=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoOpened);
  rewardedAd->OnAdStarted +=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoStarted);
  rewardedAd->OnAdClosed +=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoClosed);
  rewardedAd->OnAdRewarded +=
      RewardedVideoAd::Rewarded(this, &AdsPlugin::HandleRewardBasedVideoRewarded);
  rewardedAd->OnAdLeavingApplication +=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoLeftApplication);
}

// Each removal builds a delegate equal to the one added, so this list must mirror
// initializeRewardedVideo. Clearing the pointer also turns started() false.
void AdsPlugin::DetachHandlers() {
  if (!rewardedAd) return;
  rewardedAd->OnAdLoaded -=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoLoaded);
  rewardedAd->OnAdFailedToLoad -=
      RewardedVideoAd::FailedToLoad(this, &AdsPlugin::HandleRewardBasedVideoFailedToLoad);
  rewardedAd->OnAdOpening -=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoOpened);
  rewardedAd->OnAdStarted -=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoStarted);
  rewardedAd->OnAdClosed -=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoClosed);
  rewardedAd->OnAdRewarded -=
      RewardedVideoAd::Rewarded(this, &AdsPlugin::HandleRewardBasedVideoRewarded);
  rewardedAd->OnAdLeavingApplication -=
      RewardedVideoAd::Notification(this, &AdsPlugin::HandleRewardBasedVideoLeftApplication);
  rewardedAd = nullptr;
}

// With consent the npa extra is "0"; without it "1" asks for non-personalised ads.
AdRequest AdsPlugin::CreateAdRequest() const {
  return AdRequestBuilder()
      .AddKeyword("game")
      .AddExtra("npa", MediationSettings::userConsent ? "0" : "1")
      .AddTestDevice(kSimulatorTestDevice)
      .AddTestDevice(MediationSettings::testDevice)
      .Build();
}

void AdsPlugin::ApplyNetworkSettings(RewardedVideoAd& ad) {
  // The config's own defaults serve as fallbacks, so a key that was never set changes nothing.
  AdNetworkConfig c;
  c.loadDelay = StoredNumber("adnet.loadDelay", c.loadDelay);
  c.fill = StoredNumber("adnet.fill", c.fill);
  c.networkErrorRate = StoredNumber("adnet.errorRate", c.networkErrorRate);
  c.videoSeconds = StoredNumber("adnet.videoSeconds", c.videoSeconds);
  // The clip's music plays at the player's music volume.
  c.clipVolume = PlayerPrefs::GetFloat(MyPrefKeys::musicValue, 0.4f);
  ad.SetConfig(c);
}

void AdsPlugin::requestRewardedVideo(const std::string& adUnitID) {
  if (!rewardedAd) return;
  Log::Debug(std::string("requestRewardedVideo(): isLoaded ") + TrueFalse(rewardedAd->IsLoaded()));
  // A video already in is kept, so changed network settings wait for the next load.
  if (rewardedAd->IsLoaded()) return;
  ApplyNetworkSettings(*rewardedAd);
  rewardedAd->LoadAd(CreateAdRequest(), adUnitID);
}

void AdsPlugin::showRewardedVideo() {
  if (!rewardedAd) return;
  if (rewardedAd->IsLoaded()) {
    // Left set, the flag would make a later load start a video that nobody pressed for.
    waitingToShow_ = false;
    notice_.Hide();
    rewardedAd->Show();
    return;
  }
  Log::Debug("Reward based video ad is not ready yet");
  // On its way: the press is kept, and the player sees that it counted.
  if (rewardedAd->isLoading()) {
    waitingToShow_ = true;
    Notify(VideoWaitNotice::kLoading, 0.f);
  }
}

// Shown for `seconds`, or until the wait ends when 0.
void AdsPlugin::Notify(const std::string& text, float seconds) {
  // A timer left from an earlier notice would hide the new one: after a failure shown for 3
  // seconds, a press 2 seconds in would lose its loading text 1 second later.
  CancelInvoke("HideNotice");
  notice_.Show(text);
  if (seconds > 0.f) Invoke("HideNotice", seconds, [this] { notice_.Hide(); });
}

bool AdsPlugin::rewardedAvailable() const {
  return rewardedAd && rewardedAd->IsLoaded();
}

void AdsPlugin::HandleRewardBasedVideoLoaded() {
  Log::Debug("HandleRewardBasedVideoLoaded event received");
  if (!waitingToShow_) return;
  waitingToShow_ = false;
  notice_.Hide();
  // Only while a screen still waits for the reward: one left meanwhile would pay nothing.
  if (onCompleteRewardedVideo.count() > 0) rewardedAd->Show();
}

void AdsPlugin::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Log::Debug("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  // A load that fails with no press waiting is only logged.
  if (!waitingToShow_) return;
  waitingToShow_ = false;
  Notify(VideoWaitNotice::kNoVideo, kNoVideoSeconds);
}

void AdsPlugin::HandleRewardBasedVideoOpened() {
  Log::Debug("HandleRewardBasedVideoOpened event received");
}

void AdsPlugin::HandleRewardBasedVideoStarted() {
  Log::Debug("HandleRewardBasedVideoStarted event received");
}

// Closing pays nothing by itself; the reward has its own notification.
void AdsPlugin::HandleRewardBasedVideoClosed() {
  Log::Debug("HandleRewardBasedVideoClosed event received");
}

void AdsPlugin::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  // A stream writes 10.0 as "10", where std::to_string would give "10.000000".
  std::ostringstream amountText;
  amountText << amount;
  Log::Debug("HandleRewardBasedVideoRewarded event received for " + amountText.str() + " " + type);
  // The amount and type end in the log; the screens' handlers take no arguments.
  onCompleteRewardedVideo();
}

void AdsPlugin::HandleRewardBasedVideoLeftApplication() {
  Log::Debug("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace mc
