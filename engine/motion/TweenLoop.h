#pragma once
// How a tween with several loops starts each one after the first.
namespace mc {

enum class TweenLoop {
  Restart,  // from the start again
  Yoyo,     // back the way it came, then forwards, and so on
};

}  // namespace mc
