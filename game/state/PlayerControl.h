#pragma once
// Whether the player holds the controls now.
// - `Has()`: a running level answers it (no cut scene, no objective or pause dialog open, no
//   transformation under way); nothing hurts the robot and enemies hold their fire while it is
//   false. Where no level answers (a world of enemies alone), the player has control.
// - `inHand`: the HUD keeps it as it shows and hides the controls; the robot is destroyed only
//   while they are shown.
#include <functional>
#include <utility>

namespace mc {

class PlayerControl {
 public:
  static inline bool inHand = false;

  static bool Has() { return !source_ || source_(); }
  static void SetSource(std::function<bool()> source) { source_ = std::move(source); }

 private:
  static inline std::function<bool()> source_;
};

}  // namespace mc
