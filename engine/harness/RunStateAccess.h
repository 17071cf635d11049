#pragma once
// How the harness reads and writes the game's run state, which the engine does not know.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace mc {

struct RunStateAccess {
  std::function<nlohmann::json()> read;                               // every field by name
  std::function<bool(const std::string&, const std::string&)> write;  // one field from text
};

}  // namespace mc
