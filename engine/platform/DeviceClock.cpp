#include "engine/platform/DeviceClock.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace mc {

namespace {
// The clock a world reads in place of the system clock (tests), kept per world.
struct ChosenClock {
  const Clock* clock = nullptr;
};
}  // namespace

WallTime SystemClock::Now() const {
  auto now = std::chrono::system_clock::now();
  if (!World::exists()) return now;
  return now + std::chrono::seconds(World::current().settings().GetInt("deviceClockOffset", 0));
}

const Clock& DeviceClock::current() {
  static const SystemClock system;
  const Clock* chosen = World::exists() ? World::current().Local<ChosenClock>().clock : nullptr;
  return chosen ? *chosen : system;
}

void DeviceClock::Use(const Clock* clock) {
  if (!World::exists()) {
    if (clock) Log::Warning("a clock chosen outside any world is not used");
    return;
  }
  World::current().Local<ChosenClock>().clock = clock;
}

}  // namespace mc
