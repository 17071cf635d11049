#pragma once
// The device's wall clock. The game reads it through DeviceClock::Now() so that tests can put
// a settable clock in its place. The system clock honours the stored setting
// "deviceClockOffset" (whole seconds, default 0): this build's stand-in for the date and time
// a player can set on a phone, so that a session can move the clock across runs.
#include <chrono>

namespace mc {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallTime Now() const = 0;
};

class SystemClock : public Clock {
 public:
  WallTime Now() const override;
};

class SettableClock : public Clock {
 public:
  explicit SettableClock(WallTime start = std::chrono::system_clock::now()) : now_(start) {}
  WallTime Now() const override { return now_; }
  void Set(WallTime t) { now_ = t; }
  template <class Rep, class Period>
  void Advance(std::chrono::duration<Rep, Period> d) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
  }

 private:
  WallTime now_;
};

class DeviceClock {
 public:
  static WallTime Now() { return current().Now(); }
  static const Clock& current();
  // Puts `clock` in place of the system clock for the current world (null restores it). The
  // caller keeps it alive.
  static void Use(const Clock* clock);
};

}  // namespace mc
