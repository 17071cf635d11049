/*
 * Records the latest consent answer for each of three partners in static state and logs it. An
 * answer stays empty until its setter runs, so "not asked" differs from false.
 */
#include "engine/platform/MediationPartners.h"

#include <string>

#include "engine/core/Log.h"

namespace mc {

namespace {
const char* Text(bool b) {
  return b ? "true" : "false";
}
}  // namespace

// The flag runs opposite to the other two: true here restricts, while true there consents.
void MediationPartners::SetRestrictedDataCollection(bool restrict) {
  restricted_ = restrict;
  Log::Info(std::string("mediation partner 1: restricted data collection ") + Text(restrict));
}

void MediationPartners::SetSecondPartnerConsent(bool consent) {
  second_ = consent;
  Log::Info(std::string("mediation partner 2: consent ") + Text(consent));
}

void MediationPartners::SetThirdPartnerConsent(bool consent) {
  third_ = consent;
  Log::Info(std::string("mediation partner 3: consent ") + Text(consent));
}

}  // namespace mc
