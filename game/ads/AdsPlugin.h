#pragma once
// The game's advertising service: one instance for the whole run, started by the consent screen
// with the player's answer. It offers one thing: a rewarded video whose reward is handed to the
// screens that asked for it.
//
// A screen that wants the reward adds a handler while it is enabled and removes the same
// handler when it is disabled:
//   ads->onCompleteRewardedVideo += AdsPlugin::RewardHandler(this,
//   &LevelEndHandler::VideoCompleted);
//   ads->requestRewardedVideo(MediationSettings::rewardedAdUnitId);
//   ads->showRewardedVideo();
//
// A show asked for while the video is still loading is not lost: the player is told that it is
// loading, and it plays as soon as it is in (if a screen still waits for its reward); a load
// that fails says so.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/AdRequest.h"
#include "game/ads/VideoWaitNotice.h"

namespace mc {

class RewardedVideoAd;

class AdsPlugin : public Behaviour {
 public:
  using RewardHandler = Delegate<void()>;

  static AdsPlugin* Instance();

  // Reward handlers, called in the order added when a video was watched to the end.
  Event<RewardHandler> onCompleteRewardedVideo;

  void initiliazePlugin(bool userConsent);
  void initializeRewardedVideo();
  AdRequest CreateAdRequest() const;
  void requestRewardedVideo(const std::string& adUnitID);
  void showRewardedVideo();
  bool rewardedAvailable() const;
  bool started() const { return rewardedAd != nullptr; }
  // A show waits for the loading video.
  bool waitingToShow() const { return waitingToShow_; }
  // What the player is told meanwhile (empty when nothing).
  std::string notice() const { return notice_.shown(); }

  // Notification handlers of the platform's rewarded-video object.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoLeftApplication();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DetachHandlers();
  // The local network's behaviour (delay, fill, failures, length), from the stored settings.
  static void ApplyNetworkSettings(RewardedVideoAd& ad);

  void Notify(const std::string& text, float seconds);

  static inline AdsPlugin* _instance = nullptr;
  RewardedVideoAd* rewardedAd = nullptr;
  bool waitingToShow_ = false;
  VideoWaitNotice notice_;
};

}  // namespace mc
