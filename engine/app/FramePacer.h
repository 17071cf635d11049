#pragma once
// How long a played window waits after each frame. Where the display's vsync already holds the
// frames to its refresh (and that refresh is not above the wanted rate), it waits for nothing
// more: a second wait on top would miss refreshes and stutter. Otherwise (no vsync, a driver
// that ignores it, or a display faster than the wanted rate) it limits the frames to `fps`.
//
//   FramePacer pacer(fps, platform.refreshRate(), platform.vsync());
//   ... frame ...
//   sleep(pacer.AfterFrame(workSeconds, presentSeconds));
#include <cstddef>

namespace mc {

class FramePacer {
 public:
  // `refreshHz` 0 when unknown.
  FramePacer(int fps, double refreshHz, bool vsyncRequested);

  // One frame spent `workSeconds` before presenting and `presentSeconds` presenting (where
  // vsync blocks). Returns the seconds to wait before the next frame starts.
  double AfterFrame(double workSeconds, double presentSeconds);

  // The display is seen holding the frames to its refresh.
  bool vsyncHolding() const { return holding_; }
  double budgetSeconds() const { return budget_; }

 private:
  double budget_;
  double refreshPeriod_;
  bool vsyncRequested_;
  bool holding_ = false;
  // Of the recent frames, how many came out at about the refresh period or longer.
  static constexpr std::size_t kWindow = 30;
  bool recent_[kWindow] = {};
  std::size_t seen_ = 0;
};

}  // namespace mc
