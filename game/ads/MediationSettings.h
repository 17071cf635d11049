#pragma once
// Advertising settings: the account's identifiers and the player's consent answer.
#include <string>

namespace mc {

struct MediationSettings {
  static inline std::string applicationId = "mechcity-local-app";
  static inline std::string rewardedAdUnitId = "mechcity-local-rewarded";
  static inline bool userConsent = false;
};

}  // namespace mc
