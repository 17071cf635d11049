#pragma once
// A JSON picture of the running game: scene, time, run state, stored settings and every object.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/harness/RunStateAccess.h"

namespace mc {

nlohmann::json DumpState(const RunStateAccess& runState);
// False (with a logged error) if the file could not be written.
bool WriteStateDump(const std::filesystem::path& file, const RunStateAccess& runState);

}  // namespace mc
