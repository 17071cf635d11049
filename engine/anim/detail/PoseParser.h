#pragma once
// Reading the "poses" table shared by graphs and clip sets. Private to engine/anim.
#include <string>
#include <vector>

#include "engine/anim/PoseCycle.h"
#include "engine/anim/detail/JsonReader.h"

namespace mc::anim_detail {

std::vector<PoseCycle> ParsePoses(const JsonReader& r, const Json& poses, const std::string& path);
// Index of the pose named by the string `j`, or a failure naming `path`.
int PoseIndex(const JsonReader& r, const std::vector<PoseCycle>& poses, const Json& j,
              const std::string& path);

}  // namespace mc::anim_detail
