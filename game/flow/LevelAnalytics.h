#pragma once
// Level events for the analytics service: "Level_complete", "Level_Fail" and level start, each
// with the level number.
#include <string>

namespace mc {

void ReportLevelEvent(const std::string& event, int level);

}  // namespace mc
