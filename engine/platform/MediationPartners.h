#pragma once
// The three mediation partners of the advertising network and their consent setters. This
// build has no partner networks: each setter records what it was given, for the log and tests.
#include <optional>

namespace mc {

class MediationPartners {
 public:
  // First partner: restrict data collection (true when the player refused consent).
  static void SetRestrictedDataCollection(bool restrict);
  // Second and third partners: the consent flag.
  static void SetSecondPartnerConsent(bool consent);
  static void SetThirdPartnerConsent(bool consent);

  static std::optional<bool> restrictedDataCollection() { return restricted_; }
  static std::optional<bool> secondPartnerConsent() { return second_; }
  static std::optional<bool> thirdPartnerConsent() { return third_; }
  static void Reset() { restricted_ = second_ = third_ = std::nullopt; }

 private:
  static inline std::optional<bool> restricted_, second_, third_;
};

}  // namespace mc
