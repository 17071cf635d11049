#pragma once
// The stored date-time code: a signed 64-bit number whose bits 0..61 count 100-ns ticks since
// 0001-01-01 00:00:00 universal time and whose bits 62..63 hold the kind. The game stores local
// times only: bit 63 set, bit 62 clear, so the number is negative. Its text is the plain
// decimal form.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mc {

using SystemTime = std::chrono::system_clock::time_point;

// Ticks at 1970-01-01 00:00:00 UTC.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Code of a local time at instant `t`.
std::int64_t EncodeLocalTime(SystemTime t);
// The instant a code stands for (any kind; local and universal codes hold universal ticks);
// nothing for an instant the system clock cannot hold.
std::optional<SystemTime> DecodeTime(std::int64_t code);

std::string DateTimeCodeText(std::int64_t code);
// Decimal digits with an optional leading minus sign; anything else gives nothing.
std::optional<std::int64_t> ParseDateTimeCode(std::string_view text);

}  // namespace mc
