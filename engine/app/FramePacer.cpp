#include "engine/app/FramePacer.h"

#include <algorithm>

namespace mc {

FramePacer::FramePacer(int fps, double refreshHz, bool vsyncRequested)
    : budget_(1.0 / static_cast<double>(std::max(fps, 1))),
      refreshPeriod_(refreshHz > 0.0 ? 1.0 / refreshHz : 0.0),
      vsyncRequested_(vsyncRequested) {}

double FramePacer::AfterFrame(double workSeconds, double presentSeconds) {
  const double frame = std::max(workSeconds, 0.0) + std::max(presentSeconds, 0.0);
  if (vsyncRequested_ && refreshPeriod_ > 0.0) {
    // A frame the display held lasts about a refresh period (or whole periods), and the
    // present took up what the work left of it.
    const double left = std::max(refreshPeriod_ - workSeconds, 0.0);
    recent_[seen_ % kWindow] = frame >= refreshPeriod_ * 0.9 && presentSeconds >= left * 0.3;
    ++seen_;
    std::size_t n = std::min(seen_, kWindow);
    std::size_t held = static_cast<std::size_t>(std::count(recent_, recent_ + n, true));
    // Decided on a few frames, with a margin either way so it does not flip back and forth.
    if (n >= 8) holding_ = holding_ ? held * 10 >= n * 6 : held * 10 >= n * 9;
  }
  // A display that refreshes faster than the wanted rate still needs the limiter.
  bool refreshNotFaster = refreshPeriod_ >= budget_ * 0.95;
  if (holding_ && refreshNotFaster) return 0.0;
  return std::max(budget_ - frame, 0.0);
}

}  // namespace mc
