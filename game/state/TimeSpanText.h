#pragma once
// A signed duration in ticks of 100 ns, and its stored text form:
// [-][d.]hh:mm:ss[.fffffff] (days and the point only when there is at least one day, the
// fraction only when there is one).
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace mc {

struct TimeSpan {
  std::int64_t ticks = 0;

  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * TicksPerSecond)}; }
  static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double TotalHours() const { return TotalSeconds() / 3600.0; }
  // Saturating: a span read from the stored settings may already be at the end of the range.
  friend TimeSpan operator+(TimeSpan a, TimeSpan b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.ticks, b.ticks, &sum))
      sum = b.ticks > 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
    return {sum};
  }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) {
    std::int64_t diff = 0;
    if (__builtin_sub_overflow(a.ticks, b.ticks, &diff))
      diff = b.ticks < 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
    return {diff};
  }
  friend auto operator<=>(TimeSpan, TimeSpan) = default;
};

std::string FormatTimeSpan(TimeSpan span);
// Accepts the stored form and the shorter forms people write by hand ("1.02:03", "5",
// "00:10"). Anything else, or a value out of range, gives nothing.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

}  // namespace mc
