#include "game/state/DateTimeCode.h"

#include <charconv>
#include <ratio>

namespace mc {

namespace {
constexpr std::uint64_t kTicksMask = (1ull << 62) - 1;
constexpr std::uint64_t kLocalKind = 1ull << 63;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Whether the system clock can hold `t`. A clock counting nanoseconds spans fewer years than the
// code (some 292 each side of 1970): an instant beyond it is no time the device can be at. One
// counting microseconds (a browser's) spans more than any code. A template, so that only the
// branch of this build's clock is compiled.
template <class Duration>
bool FitsSystemClock(Ticks t) {
  if constexpr (std::ratio_less_equal_v<typename Duration::period, Ticks::period>) {
    constexpr Ticks kLimit = std::chrono::duration_cast<Ticks>(Duration::max());
    return t <= kLimit && t >= -kLimit;
  } else {
    return true;
  }
}
}  // namespace

std::int64_t EncodeLocalTime(SystemTime t) {
  using namespace std::chrono;
  std::int64_t unixTicks = duration_cast<Ticks>(t.time_since_epoch()).count();
  std::int64_t ticks = unixTicks + kUnixEpochTicks;
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKind);
}

std::optional<SystemTime> DecodeTime(std::int64_t code) {
  std::int64_t ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(code) & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  Ticks sinceEpoch(ticks - kUnixEpochTicks);
  if (!FitsSystemClock<SystemTime::duration>(sinceEpoch)) return std::nullopt;
  return SystemTime(std::chrono::duration_cast<SystemTime::duration>(sinceEpoch));
}

std::string DateTimeCodeText(std::int64_t code) {
  return std::to_string(code);
}

std::optional<std::int64_t> ParseDateTimeCode(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  if (!DecodeTime(value)) return std::nullopt;
  return value;
}

}  // namespace mc
