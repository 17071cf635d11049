#pragma once
// The advertising network's process-wide rewarded-video object. This build's network is a local
// one: a load completes after a configurable delay, filled or not, and a shown video plays its
// clip full screen (looping) under a countdown, a progress bar and a close control. Closing
// before the end pays nothing. Without a playable clip the countdown shows on black.
//
// Every notification is delivered on the main thread at the start of a frame, never from
// inside the call that caused it.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/platform/AdRequest.h"

namespace mc {

class GameObject;
class Image;
class Text;
class VideoPlayer;

struct AdNetworkConfig {
  float loadDelay = 1.5f;                 // seconds of real time from load to loaded or failed
  float fill = 1.f;                       // chance that a load brings a video
  float networkErrorRate = 0.f;           // chance that a load fails with a network error
  float videoSeconds = 5.f;               // length of a video; watching to the end earns the reward
  std::string clip = "RewardedClip.mp4";  // in the media folder
  float clipVolume = 1.f;
  double rewardAmount = 1.0;
  std::string rewardType = "reward";
};

class RewardedVideoAd : public System {
 public:
  using Notification = Delegate<void()>;
  using FailedToLoad = Delegate<void(const std::string& message)>;
  using Rewarded = Delegate<void(double amount, const std::string& type)>;

  Event<Notification> OnAdLoaded;
  Event<FailedToLoad> OnAdFailedToLoad;
  Event<Notification> OnAdOpening;
  Event<Notification> OnAdStarted;
  Event<Notification> OnAdClosed;
  Event<Rewarded> OnAdRewarded;
  Event<Notification> OnAdLeavingApplication;

  // The network's single object, taking part in the current world's frames.
  static RewardedVideoAd& Instance();
  // Starts the network for an application; later calls only update the identifier.
  static void Initialize(const std::string& applicationId);
  static bool initialized();
  // Back to a network that was never started (tests).
  static void Reset();

  void SetConfig(const AdNetworkConfig& c) { config_ = c; }
  const AdNetworkConfig& config() const { return config_; }

  bool IsLoaded() const { return state_ == State::Loaded; }
  bool isLoading() const { return state_ == State::Loading; }
  bool isShowing() const { return state_ == State::Showing; }
  // Starts a load; ignored while one is loading, loaded or showing.
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  // Shows the loaded video; ignored when none is loaded.
  void Show();
  // The player's close control.
  void Close();

  const AdRequest& lastRequest() const { return lastRequest_; }
  const std::string& lastAdUnitId() const { return lastAdUnitId_; }
  int loadCount() const { return loadCount_; }
  float secondsLeft() const { return secondsLeft_; }

  void BeginFrame() override;

 private:
  enum class State { Idle, Loading, Loaded, Showing };
  static RewardedVideoAd& Network();
  void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
  void BuildOverlay();
  void CreateOverlay();
  void UpdateOverlay();
  void HideOverlay();
  void RemoveOverlay();

  bool initialized_ = false;
  std::string applicationId_;
  AdNetworkConfig config_;
  State state_ = State::Idle;
  double loadDue_ = 0.0;
  float secondsLeft_ = 0.f;
  bool rewarded_ = false;
  AdRequest lastRequest_;
  std::string lastAdUnitId_;
  int loadCount_ = 0;
  std::mt19937 rng_{20240521u};
  std::deque<std::function<void()>> pending_;
  Ref<GameObject> overlay_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
  Ref<VideoPlayer> player_;
  Ref<GameObject> title_;
};

}  // namespace mc
