/*
 * Checks that time spans and local date-time codes keep their exact value through text and back,
 * and that malformed or out-of-range text gives an empty result instead of a number. Both forms
 * rest on 64-bit tick counts.
 */
#include <gtest/gtest.h>

#include "game/state/DateTimeCode.h"
#include "game/state/TimeSpanText.h"

using namespace mc;

TEST(TimeSpanText, FormatsAndParsesBothWays) {
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  const std::int64_t s = TimeSpan::TicksPerSecond;
  // The fraction has seven digits, one unit per tick: 5 extra ticks print as .0000005 and half a
  // second as .5000000. The day part and the fraction are left out when zero, and a minus sign
  // covers the whole span.
  const Case cases[] = {
      {0, "00:00:00"},
      {5 * s, "00:00:05"},
      {(3600 + 2 * 60 + 3) * s, "01:02:03"},
      {TimeSpan::TicksPerDay + 2 * 3600 * s, "1.02:00:00"},
      {-(90 * 60 * s), "-01:30:00"},
      {12 * s + 5, "00:00:12.0000005"},
      {-(2 * TimeSpan::TicksPerDay + s / 2), "-2.00:00:00.5000000"},
      {INT64_MAX, "10675199.02:48:05.4775807"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(FormatTimeSpan({c.ticks}), c.text);
    auto back = ParseTimeSpan(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(back->ticks, c.ticks) << c.text;
  }
  // Shorter hand-written forms.
  EXPECT_EQ(ParseTimeSpan("3")->ticks, 3 * TimeSpan::TicksPerDay);
  // Two parts mean hours and minutes, so this is 10 minutes or 600 seconds, whereas a bare number
  // counts days.
  EXPECT_EQ(ParseTimeSpan("00:10")->ticks, 600 * s);
  EXPECT_EQ(ParseTimeSpan(" 1.00:00:00.5 ")->ticks, TimeSpan::TicksPerDay + s / 2);
}

TEST(TimeSpanText, RejectsWhatIsNotASpan) {
  // Hours stop at 23 and minutes and seconds at 59, an eighth fraction digit is refused, and the
  // huge day count would overflow 64-bit ticks.
  for (const char* bad : {"", "-", "abc", "1:2:3:4", "24:00:00", "00:60:00", "00:00:60", "1.2.3",
                          "00:00:00.12345678", "99999999999.00:00:00", "12:", "--1"})
    EXPECT_FALSE(ParseTimeSpan(bad)) << bad;
}

TEST(DateTimeCode, LocalCodesAreNegativeAndRoundTrip) {
  using namespace std::chrono;
  SystemTime t = SystemTime(seconds(1'766'000'000)) + microseconds(123456);  // Dec 2025
  // The ticks sit in the low 62 bits, as the mask at the end of this test shows; a local time also
  // sets the sign bit, hence the negative code.
  std::int64_t code = EncodeLocalTime(t);
  EXPECT_LT(code, 0);
  std::string text = DateTimeCodeText(code);
  EXPECT_EQ(text.front(), '-');
  auto parsed = ParseDateTimeCode(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, code);
  auto back = DecodeTime(*parsed);
  ASSERT_TRUE(back);
  EXPECT_EQ(duration_cast<microseconds>(*back - t).count(), 0);
  // The tick count of the Unix epoch is the reference point of the code.
  EXPECT_EQ(EncodeLocalTime(SystemTime{}) & ((1ll << 62) - 1), kUnixEpochTicks);
}

TEST(DateTimeCode, DamagedTextGivesNothing) {
  // The long number is one more than the largest 64-bit signed value. A leading space is refused
  // here, although ParseTimeSpan accepts one.
  for (const char* bad : {"", "abc", "12x", " -5", "--5", "9223372036854775808", "-"})
    EXPECT_FALSE(ParseDateTimeCode(bad)) << bad;
  // Ticks past the year 9999 are not a date.
  EXPECT_FALSE(ParseDateTimeCode(std::to_string((1ll << 62) - 1)));
}
