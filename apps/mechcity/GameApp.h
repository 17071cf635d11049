#pragma once
// One run of the game: the world, its systems, the scenes and the main loop.
#include "apps/mechcity/Options.h"

namespace mc {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace mc
