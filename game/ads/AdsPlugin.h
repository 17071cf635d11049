#pragma once
// The game's advertising service: one instance for the whole run, started by the consent screen
// with the player's answer.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace mc {

class AdsPlugin : public Behaviour {
 public:
  static AdsPlugin* Instance();

  // Reward handlers of the screens that want the reward; screens add and remove themselves.
  std::vector<std::function<void()>> onCompleteRewardedVideo;

  void initiliazePlugin(bool userConsent);
  bool started() const { return started_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline AdsPlugin* _instance = nullptr;
  bool started_ = false;
};

}  // namespace mc
