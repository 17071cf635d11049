#pragma once
// What the monkey soak needs to know of the game: the controls never to press (quitting), the
// keys and axes a player uses, the screen the player is on and whether it must move on by
// itself, the invariants that must always hold, and the next level of the round of levels it
// jumps to so that every level gets played.
#include "engine/harness/Monkey.h"

namespace mc {

MonkeyRules GameSoakRules();

// The invariants alone: coins never negative, the robot's health within 0 and its total, the
// time scale one of the game's (1, 0.3 for the slow motion, 0.00001 for the pause).
std::vector<std::string> BrokenGameInvariants();

}  // namespace mc
