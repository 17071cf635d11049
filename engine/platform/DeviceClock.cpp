#include "engine/platform/DeviceClock.h"

#include "engine/core/World.h"

namespace mc {

namespace {
const Clock* override_ = nullptr;
}

WallTime SystemClock::Now() const {
  auto now = std::chrono::system_clock::now();
  if (!World::exists()) return now;
  return now + std::chrono::seconds(World::current().settings().GetInt("deviceClockOffset", 0));
}

const Clock& DeviceClock::current() {
  static const SystemClock system;
  return override_ ? *override_ : system;
}

void DeviceClock::Use(const Clock* clock) {
  override_ = clock;
}

}  // namespace mc
