/*
 * Checks Clock both as a manual clock, which shows the time it was given and moves when told to,
 * and as a system clock, which reads real time and the zone of the process. In either state the
 * local reading is the UTC reading plus the offset in seconds. Setting the time or following the
 * simulation turns a system clock into a manual one. Tests that depend on the zone set TZ through
 * ZoneOverride, and comparisons with real time allow two seconds for the time that passes between
 * readings.
 */
#include "platform/io/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {
constexpr int kHour = 3600;

// Sets TZ for one test and puts the old value back.
class ZoneOverride {
 public:
  explicit ZoneOverride(const char* zone) {
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneOverride() {
    // A TZ that was not set before is removed, not left empty, and tzset makes the C library read
    // the change.
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

double SecondsSinceUnixEpoch(DateTime utc) {
  return utc - DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc);
}

TEST(ClockTest, ManualClockShowsWhatItWasToldInBothZones) {
  const Clock clock(DateTime(2026, 12, 23, 12, 0, 0), 2 * kHour);
  EXPECT_TRUE(clock.IsManual());
  EXPECT_FALSE(clock.FollowsSimulation());
  EXPECT_EQ(clock.UtcOffset(), 2 * kHour);
  EXPECT_EQ(clock.NowLocal().ToString(), "2026-12-23 12:00:00");
  EXPECT_EQ(clock.NowLocal().Kind(), DateTimeKind::Local);
  EXPECT_EQ(clock.NowUtc().ToString(), "2026-12-23 10:00:00");
  EXPECT_EQ(clock.NowUtc().Kind(), DateTimeKind::Utc);
}

TEST(ClockTest, AdvanceMovesBothReadingsExactly) {
  Clock clock(DateTime(2026, 12, 23, 23, 59, 50), -5 * kHour);
  const DateTime before = clock.NowLocal();
  // 23:59:50 plus 10.25 s is 00:00:00.25 the next day, and the text drops the fraction. Going back
  // 0.5 s then gives 23:59:59.75, shown as 23:59:59.
  clock.Advance(10.25);
  EXPECT_DOUBLE_EQ(clock.NowLocal() - before, 10.25);
  EXPECT_EQ(clock.NowLocal().ToString(), "2026-12-24 00:00:00");
  EXPECT_EQ(clock.NowUtc().ToString(), "2026-12-24 05:00:00");
  clock.Advance(-0.5);
  EXPECT_EQ(clock.NowLocal().ToString(), "2026-12-23 23:59:59");
}

TEST(ClockTest, PastEitherEndOfTheCalendarTheClockGoesOn400YearsAway) {
  // The calendar repeats every 400 years: the same date and weekday, 400 years earlier.
  Clock late(DateTime(9999, 12, 31, 23, 59, 50), 2 * kHour);
  // Local time would reach 10000-01-01 00:00:05, so it shows year 9600. UTC is two hours behind
  // and still within 9999.
  late.Advance(15);
  EXPECT_EQ(late.NowLocal().ToString(), "9600-01-01 00:00:05");
  EXPECT_EQ(late.NowUtc().ToString(), "9999-12-31 22:00:05") << "each reading goes round on its own";
  late.Advance(-15);
  EXPECT_EQ(late.NowLocal().ToString(), "9999-12-31 23:59:50") << "and back, to the same reading";
  late.Advance(1e30);
  EXPECT_GT(late.NowLocal().Year(), 9599) << "however far it is sent";

  Clock early(DateTime(1, 1, 1, 0, 0, 5), 0);
  // Ten seconds back from 00:00:05 falls on the last day before year 1, which is shown as the last
  // day of year 400.
  early.Advance(-10);
  EXPECT_EQ(early.NowLocal().ToString(), "0400-12-31 23:59:55");
}

TEST(ClockTest, ChangingTheOffsetKeepsTheInstantAndMovesTheLocalReading) {
  Clock clock(DateTime(2026, 12, 23, 12, 0, 0), kHour);
  // 12:00 at UTC+1 is 11:00 UTC, which reads 14:00 at UTC+3.
  clock.SetUtcOffset(3 * kHour);
  EXPECT_EQ(clock.NowUtc().ToString(), "2026-12-23 11:00:00");
  EXPECT_EQ(clock.NowLocal().ToString(), "2026-12-23 14:00:00");
  // The Utc kind of the argument is ignored: its fields are taken as the local reading, so UTC is
  // three hours earlier, on the day before.
  clock.SetNowLocal(DateTime(2027, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(clock.NowLocal().ToString(), "2027-01-01 00:00:00");
  EXPECT_EQ(clock.NowLocal().Kind(), DateTimeKind::Local);
  EXPECT_EQ(clock.NowUtc().ToString(), "2026-12-31 21:00:00");
}

TEST(ClockTest, PackedLocalTimeSurvivesAZoneChangeAsTheSameInstant) {
  // A cooldown started at UTC+1 and read back after the device moved to UTC-4: the
  // elapsed time must be the time that really passed, not that plus the zone change.
  Clock clock(DateTime(2026, 12, 23, 12, 0, 0), kHour);
  const std::int64_t packed = clock.NowLocal().ToBinary(clock.UtcOffset());
  clock.SetUtcOffset(-4 * kHour);
  clock.Advance(30);
  // Packed as 11:00 UTC, the start reads 07:00:00 at UTC-4, and the clock now shows 07:00:30. Both
  // sides must use the present offset for the difference to be 30.
  const DateTime started = DateTime::FromBinary(packed, clock.UtcOffset());
  EXPECT_DOUBLE_EQ(clock.NowLocal() - started, 30.0);
}

TEST(ClockTest, SystemClockReadsRealTimeAndTheZoneOffset) {
  // In a POSIX TZ string the number is what is added to local time to get UTC, so -5:30 means five
  // and a half hours east. The part in angle brackets is only the zone's name.
  const ZoneOverride zone("<+0530>-5:30");
  const Clock clock;
  EXPECT_FALSE(clock.IsManual());
  EXPECT_FALSE(clock.FollowsSimulation());
  EXPECT_EQ(clock.UtcOffset(), 5 * kHour + 1800);
  const double real = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(SecondsSinceUnixEpoch(clock.NowUtc()), real, 2.0);
  EXPECT_EQ(clock.NowUtc().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(clock.NowLocal().Kind(), DateTimeKind::Local);
  EXPECT_NEAR(clock.NowLocal() - clock.NowUtc(), 5 * kHour + 1800, 2.0);
}

TEST(ClockTest, SystemClockWestOfUtcHasANegativeOffset) {
  const ZoneOverride zone("<-08>8");
  EXPECT_EQ(Clock().UtcOffset(), -8 * kHour);
}

TEST(ClockTest, FollowingTheSimulationFreezesTheSystemClockAtTheRealNow) {
  Clock clock;
  // Turning off what was never on must leave a system clock as it is.
  clock.SetFollowsSimulation(false);
  EXPECT_FALSE(clock.IsManual());
  clock.SetFollowsSimulation(true);
  EXPECT_TRUE(clock.IsManual());
  EXPECT_TRUE(clock.FollowsSimulation());
  EXPECT_NEAR(SecondsSinceUnixEpoch(clock.NowUtc()), static_cast<double>(std::time(nullptr)), 2.0);
  const DateTime frozen = clock.NowUtc();
  clock.Advance(1.0 / 60);
  // A sixtieth of a second is 166,666.67 ticks, rounded to the nearest.
  EXPECT_EQ(clock.NowUtc().Ticks() - frozen.Ticks(), 166'667);
  clock.SetFollowsSimulation(false);
  EXPECT_FALSE(clock.FollowsSimulation());
  // Leaving the simulation does not bring back real time; the clock stays where it was stopped.
  EXPECT_TRUE(clock.IsManual());
}

TEST(ClockTest, TellingTheSystemClockTheTimeMakesItManual) {
  Clock clock;
  clock.SetNowLocal(DateTime(2026, 12, 23, 12, 0, 0));
  EXPECT_TRUE(clock.IsManual());
  EXPECT_EQ(clock.NowLocal().ToString(), "2026-12-23 12:00:00");
  EXPECT_DOUBLE_EQ(clock.NowLocal() - clock.NowUtc(), clock.UtcOffset());
}
}  // namespace
