/*
 * Simulates a rewarded-video network: a load waits out a delay, then seeded rolls choose between
 * an error, no fill and a loaded ad. The state goes from Idle through Loading and Loaded to
 * Showing, and back to Idle on a failed load or a close; LoadAd(), Show() and Close() do nothing
 * in the wrong state. BeginFrame() advances the delay and the reward countdown, and delivers the
 * queued notifications to listeners. The overlay is created on first use, then hidden and shown
 * again for later ads.
 */
#include "engine/platform/RewardedVideoAd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mc {

namespace {
// The network takes part in the frames of whichever world is running.
void Attach(RewardedVideoAd& ad) {
  // The lookup keeps repeated calls in one world from adding the system twice.
  if (World::exists() && !World::current().FindSystem<RewardedVideoAd>())
    World::current().AddSystem(&ad);
}
}  // namespace

RewardedVideoAd& RewardedVideoAd::Network() {
  // The device's one ad network, as on a phone: it outlives worlds and scenes.
  static RewardedVideoAd ad;
  return ad;
}

// Attaches on each access, so the network joins a new world the first time it is used there.
RewardedVideoAd& RewardedVideoAd::Instance() {
  RewardedVideoAd& ad = Network();
  Attach(ad);
  return ad;
}

void RewardedVideoAd::Initialize(const std::string& applicationId) {
  RewardedVideoAd& ad = Instance();
  ad.applicationId_ = applicationId;
  ad.initialized_ = true;
  Log::Info("ad network started for application " + applicationId);
}

bool RewardedVideoAd::initialized() {
  // Goes through Network(), so asking does not add the system to the current world.
  return Network().initialized_;
}

void RewardedVideoAd::Reset() {
  auto& ad = Instance();
  ad.RemoveOverlay();
  ad.OnAdLoaded.Clear();
  ad.OnAdFailedToLoad.Clear();
  ad.OnAdOpening.Clear();
  ad.OnAdStarted.Clear();
  ad.OnAdClosed.Clear();
  ad.OnAdRewarded.Clear();
  ad.OnAdLeavingApplication.Clear();
  ad.config_ = {};
  ad.state_ = State::Idle;
  // Notifications still waiting are dropped, so none from before the reset reaches listeners added
  // after it.
  ad.pending_.clear();
  ad.loadCount_ = 0;
  ad.lastRequest_ = {};
  ad.lastAdUnitId_.clear();
  // The fixed seed makes the load outcomes repeat from the same point after each reset.
  ad.rng_.seed(20240521u);
  ad.initialized_ = false;
  ad.applicationId_.clear();
}

void RewardedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  // A call while an ad is loading, loaded or showing is dropped without a notification.
  if (state_ != State::Idle) return;
  lastRequest_ = request;
  lastAdUnitId_ = adUnitId;
  ++loadCount_;
  state_ = State::Loading;
  // Unscaled time lets the load finish while game time is paused. A load asked for at 12 s with a
  // delay of 1.5 is due at 13.5; a negative delay counts as zero.
  loadDue_ = Time::unscaledTime + std::max(0.f, config_.loadDelay);
}

void RewardedVideoAd::Show() {
  if (state_ != State::Loaded) return;
  state_ = State::Showing;
  rewarded_ = false;
  secondsLeft_ = std::max(0.f, config_.videoSeconds);
  BuildOverlay();
  Post([this] { OnAdOpening(); });
  Post([this] { OnAdStarted(); });
}

// Closing before the countdown ends forfeits the reward, since BeginFrame() grants it only while
// the state is Showing.
void RewardedVideoAd::Close() {
  if (state_ != State::Showing) return;
  state_ = State::Idle;
  HideOverlay();
  Post([this] { OnAdClosed(); });
}

// The queue is emptied before the load and countdown steps, so what those steps post waits for the
// next frame. A listener that calls Show() from the queue starts the countdown in this same frame.
void RewardedVideoAd::BeginFrame() {
  // Notifications queued since the last frame, in the order they happened.
  while (!pending_.empty()) {
    // Moved out and popped before the call, so a callback that runs Reset() can clear the queue
    // without destroying the function being run.
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn();
  }
  // The small margin keeps rounding from holding back a load that is due now.
  if (state_ == State::Loading && Time::unscaledTime + 1e-9 >= loadDue_) {
    // The generator's bits made into [0, 1) here, not by a standard distribution, whose
    // results differ between standard libraries: the same seed fills an ad on every build.
    auto roll = [](std::mt19937& rng) { return static_cast<float>(rng() >> 8) * 0x1p-24f; };
    // A roll is 24 bits divided by 2^24, which a float holds exactly and which stays below 1. An
    // error rate of 1 therefore fails every load and a rate of 0 fails none.
    if (roll(rng_) < config_.networkErrorRate) {
      state_ = State::Idle;
      Post([this] { OnAdFailedToLoad("Network error"); });
    } else if (roll(rng_) >= config_.fill || config_.fill <= 0.f) {
      // With a fill of 0.25, a roll of 0.3 ends here and 0.2 loads. The roll is drawn before the
      // fill is compared, so the generator advances equally whatever the fill is.
      state_ = State::Idle;
      Post([this] { OnAdFailedToLoad("No fill"); });
    } else {
      state_ = State::Loaded;
      Post([this] { OnAdLoaded(); });
    }
  }
  // Once the reward is earned the countdown stops, but the ad stays up until Close().
  if (state_ == State::Showing && !rewarded_) {
    secondsLeft_ -= Time::unscaledDeltaTime;
    if (secondsLeft_ <= 1e-6f) {
      secondsLeft_ = 0.f;
      rewarded_ = true;
      // Amount and type are copied now, so a configuration change before delivery does not alter
      // the reward.
      Post([this, amount = config_.rewardAmount, type = config_.rewardType] {
        OnAdRewarded(amount, type);
      });
    }
    // Also runs in the frame that earns the reward, to put up the full bar and the final text.
    UpdateOverlay();
  }
}

void RewardedVideoAd::BuildOverlay() {
  if (!overlay_) CreateOverlay();
  overlay_->SetActive(true);
  player_->volume = config_.clipVolume;
  player_->Play(config_.clip);
  // The title stands in for the clip when it cannot be played.
  if (title_) title_->SetActive(!player_->showingVideo());
  // Refreshes at once, or a reused overlay would keep the previous ad's closing text until the
  // next frame.
  UpdateOverlay();
}

void RewardedVideoAd::CreateOverlay() {
  auto* root = GameObject::Create("RewardedVideoAd");
  // Kept across scene loads because the pointers saved here are used again by later ads.
  DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  root->AddComponent<Image>()->color = Color::Black();
  // The clip, under the countdown and the controls.
  player_ = root->AddComponent<VideoPlayer>();
  // Looping covers a clip shorter than the countdown; the reward depends on secondsLeft_, not on
  // the clip's end.
  player_->loop = true;
  player_->fallbackSeconds = 0.f;

  auto* title = GameObject::Create("Title", &root->transform());
  title->AddComponent<RectTransform>()->Place({0.5f, 0.62f}, {0.f, 0.f}, {900.f, 80.f});
  auto* t = title->AddComponent<Text>();
  t->text = "Sponsored video";
  t->fontSize = 44.f;
  title_ = title;

  // The countdown in a dark pill in the top-left corner, clear of the picture's middle.
  auto* pill = GameObject::Create("CountdownPill", &root->transform());
  pill->AddComponent<RectTransform>()->Place({0.f, 1.f}, {40.f, -40.f}, {380.f, 64.f});
  auto* pillImage = pill->AddComponent<Image>();
  pillImage->color = Color{0.f, 0.f, 0.f, 0.6f};
  pillImage->shape = Image::Shape::Rounded;
  // Half the pill's height of 64, which makes its ends full half circles.
  pillImage->cornerRadius = 32.f;
  auto* count = GameObject::Create("Countdown", &pill->transform());
  count->AddComponent<RectTransform>()->FillParent(20.f, 4.f, 20.f, 4.f);
  countdown_ = count->AddComponent<Text>();
  countdown_->fontSize = 28.f;
  countdown_->fit = TextFit::Shrink;
  countdown_->minFontSize = 14.f;

  // Progress along the bottom edge.
  auto* track = GameObject::Create("Progress", &root->transform());
  track->AddComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 24.f}, {1200.f, 10.f});
  track->AddComponent<Image>()->color = Color{0.25f, 0.25f, 0.28f, 1.f};
  auto* fill = GameObject::Create("Fill", &track->transform());
  fill->AddComponent<RectTransform>()->FillParent();
  progress_ = fill->AddComponent<Image>();
  progress_->color = Color{1.f, 0.62f, 0.1f, 1.f};

  auto* close = GameObject::Create("CloseAd", &root->transform());
  close->AddComponent<RectTransform>()->Place({1.f, 1.f}, {-60.f, -60.f}, {80.f, 80.f});
  auto* img = close->AddComponent<Image>();
  img->color = Color{0.85f, 0.85f, 0.85f, 1.f};
  img->shape = Image::Shape::Circle;
  // The captured network object is a static, so it outlives the button.
  close->AddComponent<Button>()->onClick.Add("CloseAd", [this] { Close(); });
  auto* x = GameObject::Create("Label", &close->transform());
  auto* xt = x->AddComponent<Text>();
  xt->text = "X";
  xt->color = Color::Black();
  xt->fontSize = 40.f;

  overlay_ = root;
}

void RewardedVideoAd::UpdateOverlay() {
  if (progress_) {
    // The floor avoids dividing by zero for a video of no length. With 30 seconds configured and
    // 12 left, the bar stands at 1 - 12/30 = 0.6.
    float length = std::max(config_.videoSeconds, 1e-3f);
    progress_->fillAmount = rewarded_ ? 1.f : std::clamp(1.f - secondsLeft_ / length, 0.f, 1.f);
  }
  if (!countdown_) return;
  // Seconds are rounded up, so 4.2 left reads 5 and the text holds at 1 through the last second.
  if (rewarded_)
    countdown_->text = "Reward earned - close the video to go on";
  else
    countdown_->text =
        "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_))) + " s";
}

void RewardedVideoAd::HideOverlay() {
  // Stops playback as well as hiding, since the player is kept for the next ad.
  if (player_) player_->Stop();
  if (overlay_) overlay_->SetActive(false);
}

void RewardedVideoAd::RemoveOverlay() {
  if (overlay_) {
    overlay_->SetActive(false);
    Destroy(overlay_.get());
  }
  // The other pointers lead into the destroyed tree, so they are cleared with it. A null overlay_
  // makes the next Show() build a new one.
  overlay_ = nullptr;
  countdown_ = nullptr;
  progress_ = nullptr;
  player_ = nullptr;
  title_ = nullptr;
}

}  // namespace mc
