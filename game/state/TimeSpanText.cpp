/*
 * Writes a time span as [-][days.]hh:mm:ss[.fraction] and reads such text back. Both directions
 * work on an unsigned count of ticks and treat the sign separately. The parser takes shorter forms
 * too, and returns nothing for text that is malformed or out of range.
 */
#include "game/state/TimeSpanText.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace mc {

std::string FormatTimeSpan(TimeSpan span) {
  // Work on the magnitude as unsigned so that the most negative value formats too.
  bool negative = span.ticks < 0;
  std::uint64_t t = negative ? 0ull - static_cast<std::uint64_t>(span.ticks)
                             : static_cast<std::uint64_t>(span.ticks);
  const std::uint64_t perSecond = TimeSpan::TicksPerSecond;
  std::uint64_t days = t / TimeSpan::TicksPerDay;
  std::uint64_t rest = t % TimeSpan::TicksPerDay;
  unsigned hours = static_cast<unsigned>(rest / (3600 * perSecond));
  rest %= 3600 * perSecond;
  unsigned minutes = static_cast<unsigned>(rest / (60 * perSecond));
  rest %= 60 * perSecond;
  unsigned seconds = static_cast<unsigned>(rest / perSecond);
  unsigned fraction = static_cast<unsigned>(rest % perSecond);

  char buf[64];
  std::string out = negative ? "-" : "";
  // Days appear only when there are some: one day, two hours, three minutes and four seconds give
  // "1.02:03:04".
  if (days > 0) {
    std::snprintf(buf, sizeof buf, "%llu.", static_cast<unsigned long long>(days));
    out += buf;
  }
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hours, minutes, seconds);
  out += buf;
  // The zeros in front carry the value: 5000 ticks are written ".0005000". Seven places presume
  // ten million ticks to a second.
  if (fraction > 0) {
    std::snprintf(buf, sizeof buf, ".%07u", fraction);
    out += buf;
  }
  return out;
}

namespace {
// Reads digits at `pos`; false if there are none or the number overflows.
bool ReadNumber(std::string_view s, std::size_t& pos, std::uint64_t& value,
                std::size_t* digits = nullptr) {
  std::size_t start = pos;
  // Reading into an unsigned type makes from_chars refuse a minus sign, so a sign inside the text,
  // as in "1:-2", fails. It also fails at the end of the text.
  auto res = std::from_chars(s.data() + pos, s.data() + s.size(), value);
  if (res.ec != std::errc()) return false;
  pos = static_cast<std::size_t>(res.ptr - s.data());
  if (digits) *digits = pos - start;
  return pos > start;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;

  std::size_t pos = 0;
  std::uint64_t first = 0;
  if (!ReadNumber(s, pos, first)) return std::nullopt;
  std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;

  if (pos == s.size()) {
    days = first;  // a bare number is whole days
  } else {
    // What follows the first number decides its meaning: "5" is five days, "5:30" is five hours
    // and thirty minutes, and "5.06:30" is five days, six hours and thirty minutes.
    if (s[pos] == '.') {
      days = first;
      ++pos;
      if (!ReadNumber(s, pos, hours)) return std::nullopt;
    } else {
      hours = first;
    }
    if (pos >= s.size() || s[pos] != ':') return std::nullopt;
    ++pos;
    std::size_t digits = 0;
    if (!ReadNumber(s, pos, minutes, &digits) || digits > 2) return std::nullopt;
    if (pos < s.size()) {
      if (s[pos] != ':') return std::nullopt;
      ++pos;
      if (!ReadNumber(s, pos, seconds, &digits) || digits > 2) return std::nullopt;
      if (pos < s.size()) {
        if (s[pos] != '.') return std::nullopt;
        ++pos;
        if (!ReadNumber(s, pos, fraction, &digits) || digits > 7) return std::nullopt;
        // Scales a short fraction to seven places: ".5" has one digit, so six multiplications make
        // it 5000000 ticks.
        for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
      }
    }
    if (pos != s.size()) return std::nullopt;
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  }

  const std::uint64_t perSecond = TimeSpan::TicksPerSecond;
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Checked before multiplying, since an unsigned product would wrap round silently.
  if (days > limit / TimeSpan::TicksPerDay) return std::nullopt;
  std::uint64_t ticks = days * TimeSpan::TicksPerDay;
  std::uint64_t rest = ((hours * 60 + minutes) * 60 + seconds) * perSecond + fraction;
  // `rest` is below one day after the range checks, so the subtraction cannot go under zero.
  if (ticks > limit - rest) return std::nullopt;
  ticks += rest;
  std::int64_t signedTicks = static_cast<std::int64_t>(ticks);
  // The magnitude is at most the largest int64 value, so negating it cannot overflow.
  return TimeSpan{negative ? -signedTicks : signedTicks};
}

}  // namespace mc
