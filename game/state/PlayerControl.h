#pragma once
// Whether the player has the level's controls in hand: the HUD shows them, with no pause,
// dialog or hand-over (a transformation, a pick-up, a cut scene) over them. The HUD keeps it as
// it shows and hides the controls; what holds only while the player plays reads it (the robot
// is destroyed only then).
namespace mc {

struct PlayerControl {
  static inline bool inHand = false;
};

}  // namespace mc
