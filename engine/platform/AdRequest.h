/*
 * Gathers the keywords, test devices and extras of an ad load through chained builder calls, then
 * hands them over as one plain struct.
 */
#pragma once
// What a rewarded-video load asks the advertising network for.
#include <map>
#include <string>
#include <vector>

namespace mc {

struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddKeyword(std::string k) {
    r_.keywords.push_back(std::move(k));
    return *this;
  }
  AdRequestBuilder& AddTestDevice(std::string d) {
    r_.testDevices.push_back(std::move(d));
    return *this;
  }
  AdRequestBuilder& AddExtra(std::string key, std::string value) {
    // A repeated key replaces its earlier value, whereas repeated keywords and test devices are
    // kept.
    r_.extras[std::move(key)] = std::move(value);
    return *this;
  }
  // Returns a copy, so later additions to the builder leave it unchanged.
  AdRequest Build() const { return r_; }

 private:
  AdRequest r_;
};

inline constexpr const char* kSimulatorTestDevice = "SIMULATOR";

}  // namespace mc
