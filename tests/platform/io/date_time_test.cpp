/*
 * Checks DateTime, a count of ticks of a ten-millionth of a second since the start of year 1,
 * together with a kind. The first group covers calendar fields, text, and arithmetic that stops at
 * the ends of the range instead of overflowing. The second covers the packed 64-bit form, which
 * has the kind in its top two bits and the ticks in the 62 below. A Local time is packed as its
 * UTC ticks, so ToBinary and FromBinary both need the UTC offset in seconds, while other kinds
 * ignore it.
 */
#include "platform/io/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {
// Selects the low 62 bits of a packed value, where the ticks are.
constexpr std::int64_t kTicksFieldMask = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t kHour = 3600;

struct CalendarCase {
  int year, month, day, hour, minute, second;
  const char* text;
};

TEST(DateTimeTest, FieldsTextAndParseAgreeAcrossTheCalendar) {
  // Besides both ends of the calendar, the table has the day after the February of 1900, which had
  // no 29th, and the 29th of February 2000, which did exist.
  const CalendarCase cases[] = {
      {1, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"},
      {1900, 3, 1, 6, 7, 8, "1900-03-01 06:07:08"},
      {2000, 2, 29, 23, 59, 59, "2000-02-29 23:59:59"},
      {2024, 12, 31, 12, 30, 0, "2024-12-31 12:30:00"},
      {2026, 12, 23, 12, 0, 0, "2026-12-23 12:00:00"},
      {9999, 12, 31, 23, 59, 59, "9999-12-31 23:59:59"},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(c.text);
    const DateTime t(c.year, c.month, c.day, c.hour, c.minute, c.second, DateTimeKind::Local);
    EXPECT_EQ(t.Year(), c.year);
    EXPECT_EQ(t.Month(), c.month);
    EXPECT_EQ(t.Day(), c.day);
    EXPECT_EQ(t.Hour(), c.hour);
    EXPECT_EQ(t.Minute(), c.minute);
    EXPECT_EQ(t.Second(), c.second);
    EXPECT_EQ(t.Kind(), DateTimeKind::Local);
    EXPECT_EQ(t.ToString(), c.text);
    // No kind is passed here, and the result is expected to be Local.
    const std::optional<DateTime> parsed = DateTime::Parse(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Ticks(), t.Ticks());
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
  }
}

TEST(DateTimeTest, TicksCountFromYearOne) {
  EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).Ticks(), 0);
  // One day and one second: 864,000,000,000 + 10,000,000 ticks.
  EXPECT_EQ(DateTime(1, 1, 2, 0, 0, 1).Ticks(), DateTime::kTicksPerDay + DateTime::kTicksPerSecond);
  // 719,162 days lie between year 1 and 1970, each of 864,000,000,000 ticks.
  EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0).Ticks(), 621'355'968'000'000'000);
  EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 0).Ticks(), 630'822'816'000'000'000);
  // The last whole second plus 9,999,999 ticks is the highest value a DateTime can hold.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).AddTicks(DateTime::kTicksPerSecond - 1).Ticks(),
            DateTime::kMaxTicks);
}

TEST(DateTimeTest, IsValidKnowsLeapYearsAndFieldRanges) {
  struct Case {
    int year, month, day, hour, minute, second;
    bool valid;
  };
  // A century year is a leap year only if 400 divides it, so 2000 has a 29th of February and 1900
  // has not. The other rows step just outside one field at a time.
  const Case cases[] = {
      {2024, 2, 29, 0, 0, 0, true},   {2023, 2, 29, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, true},   {1900, 2, 29, 0, 0, 0, false},
      {2026, 4, 30, 0, 0, 0, true},   {2026, 4, 31, 0, 0, 0, false},
      {2026, 13, 1, 0, 0, 0, false},  {2026, 0, 1, 0, 0, 0, false},
      {2026, 1, 0, 0, 0, 0, false},   {0, 1, 1, 0, 0, 0, false},
      {10000, 1, 1, 0, 0, 0, false},  {2026, 1, 1, 24, 0, 0, false},
      {2026, 1, 1, 0, 60, 0, false},  {2026, 1, 1, 0, 0, 60, false},
      {2026, 1, 1, -1, 0, 0, false},  {2026, 1, 1, 23, 59, 59, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour
                                    << ':' << c.minute << ':' << c.second);
    EXPECT_EQ(DateTime::IsValid(c.year, c.month, c.day, c.hour, c.minute, c.second), c.valid);
  }
}

TEST(DateTimeTest, ParseTakesBothSeparatorsAndTheGivenKind) {
  const DateTime expected(2026, 12, 23, 12, 0, 0);
  const std::optional<DateTime> iso = DateTime::Parse("2026-12-23T12:00:00", DateTimeKind::Utc);
  ASSERT_TRUE(iso.has_value());
  EXPECT_EQ(iso->Ticks(), expected.Ticks());
  EXPECT_EQ(iso->Kind(), DateTimeKind::Utc);
  const std::optional<DateTime> spaced = DateTime::Parse("2026-12-23 12:00:00");
  ASSERT_TRUE(spaced.has_value());
  EXPECT_EQ(spaced->Ticks(), expected.Ticks());
  EXPECT_EQ(spaced->Kind(), DateTimeKind::Local);
}

TEST(DateTimeTest, ParseRejectsMalformedAndImpossibleTexts) {
  // "2026-1-23 12:00:000" is 19 characters long like a proper text, so checking the length is not
  // enough. "+026" and "-1" put a sign where a digit belongs, which a lenient number reader would
  // accept. Spaces around the text and anything after the seconds are refused too.
  const char* texts[] = {
      "",
      "2026-12-23",
      "12:00:00",
      "2026-13-01 00:00:00",
      "2026-00-10 00:00:00",
      "2026-02-30 00:00:00",
      "2023-02-29 00:00:00",
      "0000-01-01 00:00:00",
      "2026-12-23 24:00:00",
      "2026-12-23 12:60:00",
      "2026-12-23 12:00:60",
      "2026-12-23 12:00:00Z",
      "2026-12-23 12:00:00.5",
      "2026-12-23 12:00:00 ",
      " 2026-12-23 12:00:00",
      "2026-12-23x12:00:00",
      "2026/12/23 12:00:00",
      "2026-12-23 12.00.00",
      "2026-1-23 12:00:000",
      "+026-12-23 12:00:00",
      "2026-12-23 1a:00:00",
      "2026-12-23 -1:00:00",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("'") + text + "'");
    EXPECT_FALSE(DateTime::Parse(text).has_value());
  }
}

TEST(DateTimeTest, TextRoundTripKeepsTheWholeSecond) {
  const DateTime exact(2026, 12, 23, 12, 0, 5, DateTimeKind::Local);
  // The latest tick still within second 05. The text must cut the fraction off, since rounding
  // would show 06.
  const DateTime withFraction = exact.AddTicks(DateTime::kTicksPerSecond - 1);
  EXPECT_EQ(withFraction.ToString(), "2026-12-23 12:00:05");
  const std::optional<DateTime> back = DateTime::Parse(withFraction.ToString());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Ticks(), exact.Ticks());
}

TEST(DateTimeTest, AddSecondsCarriesAcrossTheCalendarAndKeepsTheKind) {
  const DateTime lastSecond(2026, 12, 31, 23, 59, 59, DateTimeKind::Local);
  const DateTime next = lastSecond.AddSeconds(1);
  EXPECT_EQ(next.ToString(), "2027-01-01 00:00:00");
  EXPECT_EQ(next.Kind(), DateTimeKind::Local);
  // 86,400 s is one full day, which in the leap year 2024 leads to the 29th of February.
  EXPECT_EQ(DateTime(2024, 2, 28, 12, 0, 0).AddSeconds(86'400).ToString(), "2024-02-29 12:00:00");
  EXPECT_EQ(DateTime(2026, 3, 1, 0, 0, 0).AddSeconds(-1).ToString(), "2026-02-28 23:59:59");
}

TEST(DateTimeTest, AddSecondsIsExactToTheTickInOurEra) {
  // Ticks in 2026 are about 6.4e17, where neighbouring doubles lie 128 apart. Only the seconds to
  // be added may pass through floating point; a sum made in double would lose single ticks.
  const DateTime t(2026, 12, 23, 12, 0, 0);
  EXPECT_EQ(t.AddSeconds(1e-7).Ticks() - t.Ticks(), 1);
  EXPECT_EQ(t.AddSeconds(1.5).Ticks() - t.Ticks(), 15'000'000);
  EXPECT_EQ(t.AddSeconds(-0.25).Ticks() - t.Ticks(), -2'500'000);
  EXPECT_EQ(t.AddSeconds(0.6e-7).Ticks() - t.Ticks(), 1);  // nearest tick
  EXPECT_EQ(t.AddSeconds(10).AddSeconds(-10).Ticks(), t.Ticks());
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsOfTheRange) {
  const DateTime first;
  const DateTime last(DateTime::kMaxTicks, DateTimeKind::Utc);
  EXPECT_EQ(first.AddSeconds(-1).Ticks(), 0);
  EXPECT_EQ(last.AddSeconds(1).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(last.AddSeconds(1).Kind(), DateTimeKind::Utc);
  // 1e30 seconds does not fit in 64 bits, so the limit has to be applied before the value becomes
  // an integer: converting a double that is out of range is undefined in C++.
  EXPECT_EQ(first.AddSeconds(1e30).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(last.AddSeconds(-1e30).Ticks(), 0);
  // The plain sum would overflow a signed 64-bit integer, so the room left has to be checked
  // before adding.
  EXPECT_EQ(last.AddTicks(INT64_MAX).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(first.AddTicks(INT64_MIN).Ticks(), 0);
  // Not a number compares false with every limit, so it needs a rule of its own: the time stays
  // unchanged.
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0).AddSeconds(std::nan("")).Ticks(),
            DateTime(2026, 1, 1, 0, 0, 0).Ticks());
  // The constructor applies the same limits, so ticks outside the range never get into a DateTime.
  EXPECT_EQ(DateTime(-5).Ticks(), 0);
  EXPECT_EQ(DateTime(INT64_MAX).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeTest, DifferencesAreSignedSecondsAndOrderFollowsTicks) {
  const DateTime earlier(2026, 12, 23, 12, 0, 0, DateTimeKind::Local);
  const DateTime later = earlier.AddSeconds(35.5);
  EXPECT_DOUBLE_EQ(later - earlier, 35.5);
  EXPECT_DOUBLE_EQ(earlier - later, -35.5);
  // Takes the start first, the reverse of the minus operator, where the later time stands on the
  // left.
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(earlier, later), 35.5);
  EXPECT_DOUBLE_EQ(DateTime(2026, 12, 24, 0, 0, 0) - DateTime(2026, 12, 23, 0, 0, 0), 86'400.0);
  EXPECT_LT(earlier, later);
  EXPECT_GT(later, earlier);
  EXPECT_EQ(earlier, later.AddSeconds(-35.5));
  EXPECT_NE(earlier, earlier.AddTicks(1));
}

TEST(DateTimeTest, OutOfRangeFieldsAreClampedNotWrapped) {
  // The limit for the day depends on the month, here 28 for February 2026.
  EXPECT_EQ(DateTime(2026, 2, 30, 0, 0, 0).ToString(), "2026-02-28 00:00:00");
  // Each field stops at its own limit and carries nothing over: month 13 becomes 12, hour 25
  // becomes 23, and 61 becomes 59.
  EXPECT_EQ(DateTime(2026, 13, 1, 25, 61, 61).ToString(), "2026-12-01 23:59:59");
  EXPECT_EQ(DateTime(0, 0, 0, -1, -1, -1).ToString(), "0001-01-01 00:00:00");
}

// The packed form ------------------------------------------------------------------------

TEST(DateTimeBinaryTest, UtcAndUnspecifiedRoundTripUnchangedWhateverTheOffset) {
  // Both ends of the range, a single tick, and a time with part of a second, so that a form
  // keeping whole seconds only would fail.
  const std::int64_t ticksCases[] = {0, 1, DateTime(2026, 12, 23, 12, 0, 0).Ticks() + 1'234'567,
                                     DateTime::kMaxTicks};
  const int offsets[] = {0, 3600, -8 * 3600, 5 * 3600 + 1800};
  for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc}) {
    for (std::int64_t ticks : ticksCases) {
      for (int writeOffset : offsets) {
        // Writing and reading under different offsets shows that neither call shifts a time that
        // is not Local.
        for (int readOffset : offsets) {
          SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " ticks "
                                          << ticks << " offsets " << writeOffset << " "
                                          << readOffset);
          const DateTime t(ticks, kind);
          const std::int64_t packed = t.ToBinary(writeOffset);
          EXPECT_EQ(packed & kTicksFieldMask, ticks);
          // The cast to unsigned makes the shift bring in zeros; a negative signed value would
          // bring in copies of its sign bit.
          EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, static_cast<std::uint64_t>(kind));
          const DateTime back = DateTime::FromBinary(packed, readOffset);
          EXPECT_EQ(back.Ticks(), ticks);
          EXPECT_EQ(back.Kind(), kind);
        }
      }
    }
  }
}

TEST(DateTimeBinaryTest, LocalTimePacksItsUtcTicksUnderKindTwo) {
  // 12:00:00.1234567 local at UTC+1 is 11:00:00.1234567 UTC.
  const DateTime local =
      DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local).AddTicks(1'234'567);
  const std::int64_t packed = local.ToBinary(kHour);
  // Kind two is binary 10 in the top bits, so the sign bit is set and the packed number is
  // negative.
  EXPECT_LT(packed, 0);
  EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 2u);
  EXPECT_EQ(packed & kTicksFieldMask, DateTime(2026, 12, 23, 11, 0, 0).Ticks() + 1'234'567);
}

TEST(DateTimeBinaryTest, LocalTimeRoundTripsToTheTick) {
  const DateTime sample = DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local).AddTicks(7);
  // Includes an offset of one second and one of 5 h 45 min, so rounding offsets to hours or
  // minutes would show up.
  for (int offset : {0, 1, 3600, -3600, 14 * 3600, -12 * 3600, 5 * 3600 + 2700}) {
    SCOPED_TRACE(offset);
    const DateTime back = DateTime::FromBinary(sample.ToBinary(offset), offset);
    EXPECT_EQ(back.Ticks(), sample.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  }
}

TEST(DateTimeBinaryTest, LocalTimeAtTheEndsOfTheRangeRoundTrips) {
  // UTC ticks fall just outside the range here; the packed form must still carry them.
  const DateTime first(0, DateTimeKind::Local);
  const DateTime last(DateTime::kMaxTicks, DateTimeKind::Local);
  // At UTC+1 the first local tick is 36,000,000,000 ticks before year 1. The kind must still read
  // 2, so a negative count may not spill into the top bits.
  EXPECT_EQ(static_cast<std::uint64_t>(first.ToBinary(kHour)) >> 62, 2u);
  // The opposite end: at UTC-1 the UTC ticks lie one hour above kMaxTicks.
  EXPECT_EQ(static_cast<std::uint64_t>(last.ToBinary(-kHour)) >> 62, 2u);
  EXPECT_EQ(DateTime::FromBinary(first.ToBinary(kHour), kHour).Ticks(), 0);
  EXPECT_EQ(DateTime::FromBinary(last.ToBinary(-kHour), -kHour).Ticks(), DateTime::kMaxTicks);
  // With the offsets swapped the UTC ticks stay inside the range, so these two take the ordinary
  // path.
  EXPECT_EQ(DateTime::FromBinary(first.ToBinary(-kHour), -kHour).Ticks(), 0);
  EXPECT_EQ(DateTime::FromBinary(last.ToBinary(kHour), kHour).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeBinaryTest, LocalTimeIsReadUnderTheOffsetInForceNow) {
  // Written at UTC+1, read after moving to UTC+3: the same instant shows two hours later.
  const DateTime written(2026, 12, 23, 12, 0, 0, DateTimeKind::Local);
  // 12:00 at UTC+1 is packed as 11:00 UTC, and three hours are added on reading.
  const DateTime read = DateTime::FromBinary(written.ToBinary(kHour), 3 * kHour);
  EXPECT_EQ(read.ToString(), "2026-12-23 14:00:00");
  EXPECT_EQ(read.Kind(), DateTimeKind::Local);
}
}  // namespace
