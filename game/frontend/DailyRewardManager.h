#pragma once
// Announces a due daily reward.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace mc {

class DailyRewardManager : public Behaviour {
 public:
  using ClaimReward = Delegate<void()>;
  static inline Event<ClaimReward> OnClaimReward;
};

}  // namespace mc
