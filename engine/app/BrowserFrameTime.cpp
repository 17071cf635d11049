#include "engine/app/BrowserFrameTime.h"

namespace mc {

BrowserFrameTime::BrowserFrameTime(float ordinarySeconds, float awayGap, double nowSeconds)
    : ordinary_(ordinarySeconds), awayGap_(awayGap), last_(nowSeconds) {}

std::optional<float> BrowserFrameTime::Frame(double nowSeconds, bool held) {
  float dt = static_cast<float>(nowSeconds - last_);
  last_ = nowSeconds;
  if (held) {
    // Coming back from a hold is like coming back to the page.
    away_ = true;
    return std::nullopt;
  }
  if (away_ || dt > awayGap_) dt = ordinary_;
  away_ = false;
  return dt;
}

}  // namespace mc
