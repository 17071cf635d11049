/*
 * Hands each level event to the analytics sink unchanged.
 */
#include "game/flow/LevelAnalytics.h"

#include "engine/platform/AnalyticsSink.h"

namespace mc {

void ReportLevelEvent(const std::string& event, int level) {
  AnalyticsSink::LogLevelEvent(event, level);
}

}  // namespace mc
