#include "game/flow/LevelAnalytics.h"

#include "engine/core/Log.h"

namespace mc {

void ReportLevelEvent(const std::string& event, int level) {
  Log::Info("analytics: " + event + " " + std::to_string(level));
}

}  // namespace mc
