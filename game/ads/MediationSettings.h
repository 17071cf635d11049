#pragma once
// Advertising settings: the account's identifiers and the player's consent answer.
#include <string>

namespace mc {

struct MediationSettings {
  static inline std::string applicationId = "mechcity-local-app";
  static inline std::string rewardedAdUnitId = "mechcity-local-rewarded";
  // The development device that receives test videos, beside the simulator.
  static inline std::string testDevice = "mechcity-dev-device";
  static inline bool userConsent = false;
};

}  // namespace mc
