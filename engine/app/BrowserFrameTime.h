#pragma once
// The game time each browser frame plays. The browser calls a frame per animation frame and stops
// calling while the page is hidden; the page may also hold the game while it shows something over
// it (a phone held upright). Time away or held is not play: a held frame plays nothing, and the
// frame after time away counts as one ordinary frame. Every other frame counts whole, however
// slow (the world caps each step's game time), so the game never crawls on a slow device. A gap
// longer than `awayGap` is taken for time away even if the page never said so.
#include <optional>

namespace mc {

class BrowserFrameTime {
 public:
  BrowserFrameTime(float ordinarySeconds, float awayGap, double nowSeconds);

  // The page was hidden.
  void WentAway() { away_ = true; }
  // The frame at `nowSeconds`: the seconds of game time it plays, or none while `held`.
  std::optional<float> Frame(double nowSeconds, bool held);

 private:
  float ordinary_;
  float awayGap_;
  double last_;
  bool away_ = false;
};

}  // namespace mc
