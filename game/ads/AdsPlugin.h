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
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/AdRequest.h"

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

  static inline AdsPlugin* _instance = nullptr;
  RewardedVideoAd* rewardedAd = nullptr;
};

}  // namespace mc
