#pragma once
// Mech City on the engine's app layer: its scenes, how a run begins, its run state.
#include "apps/mechcity/Options.h"

namespace mc {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace mc
