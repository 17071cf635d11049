#pragma once
// Which clock moves a tween or a path mover.
namespace mc {

enum class TimeMode {
  Scaled,    // game time: slows with slow motion, all but stops in the pause dialog
  Unscaled,  // real time: menus and fades that must run while the game is paused
};

}  // namespace mc
