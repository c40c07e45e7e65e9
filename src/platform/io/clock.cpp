/*
 * Keeps a manual clock as UTC ticks plus an offset, and reads the system clock as the same pair,
 * so the readers treat both alike. The setters call Freeze first, which copies the system reading
 * once and makes the clock manual. Stored ticks may leave DateTime's range; they are folded back
 * only when read.
 */
#include "platform/io/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {
using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

constexpr std::int64_t kUnixEpochTicks =
    (sys_days(year(1970) / January / 1) - sys_days(year(1) / January / 1)).count() *
    DateTime::kTicksPerDay;

// The Gregorian calendar repeats every 400 years, weekdays included.
constexpr std::int64_t kCalendarCycleTicks = 146'097 * DateTime::kTicksPerDay;

// `ticks` moved by whole calendar cycles into DateTime's range.
std::int64_t IntoCalendar(std::int64_t ticks) {
  // One tick past the end gives 0 / cycle + 1 = 1 cycle back, so 10000-01-01 reads as 9600-01-01.
  // The rounding up moves by no more cycles than needed.
  if (ticks > DateTime::kMaxTicks)
    return ticks - ((ticks - DateTime::kMaxTicks - 1) / kCalendarCycleTicks + 1) * kCalendarCycleTicks;
  if (ticks < 0) return ticks + ((-ticks - 1) / kCalendarCycleTicks + 1) * kCalendarCycleTicks;
  return ticks;
}

std::int64_t OffsetTicks(int utcOffsetSeconds) {
  return std::int64_t{utcOffsetSeconds} * DateTime::kTicksPerSecond;
}

struct SystemReading {
  std::int64_t utcTicks;
  int utcOffsetSeconds;
};

// One look at the system clock, so the offset belongs to the instant read with it.
SystemReading ReadSystemClock() {
  const system_clock::time_point now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  const int offset = localtime_r(&seconds, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
  return {floor<Ticks>(now.time_since_epoch()).count() + kUnixEpochTicks, offset};
}
}  // namespace

// The face is stored as UTC: 12:00 at an offset of 3600 is kept as 11:00.
Clock::Clock(DateTime nowLocal, int utcOffsetSeconds)
    : manual_(true),
      nowUtcTicks_(nowLocal.Ticks() - OffsetTicks(utcOffsetSeconds)),
      utcOffsetSeconds_(utcOffsetSeconds) {}

DateTime Clock::NowLocal() const {
  const SystemReading reading = manual_ ? SystemReading{nowUtcTicks_, utcOffsetSeconds_} : ReadSystemClock();
  return DateTime(IntoCalendar(reading.utcTicks + OffsetTicks(reading.utcOffsetSeconds)), DateTimeKind::Local);
}

DateTime Clock::NowUtc() const {
  return DateTime(IntoCalendar(manual_ ? nowUtcTicks_ : ReadSystemClock().utcTicks), DateTimeKind::Utc);
}

int Clock::UtcOffset() const {
  return manual_ ? utcOffsetSeconds_ : ReadSystemClock().utcOffsetSeconds;
}

void Clock::SetNowLocal(DateTime nowLocal) {
  // Freezing must come first: it fills in the offset used below, and afterwards it would overwrite
  // the new time.
  Freeze();
  nowUtcTicks_ = nowLocal.Ticks() - OffsetTicks(utcOffsetSeconds_);
}

void Clock::SetUtcOffset(int seconds) {
  Freeze();
  utcOffsetSeconds_ = seconds;
}

void Clock::Advance(double seconds) {
  Freeze();
  if (std::isnan(seconds)) return;
  // Bounds far beyond any real run that keep the sum within 64 bits.
  constexpr double kMaxStep = 1e18;
  // The reach is about 6.3e18 ticks, so adding a step of 1e18 stays below the 64-bit limit of
  // about 9.2e18.
  constexpr std::int64_t kMaxReach = 2 * DateTime::kMaxTicks;
  nowUtcTicks_ += std::llround(std::clamp(seconds * DateTime::kTicksPerSecond, -kMaxStep, kMaxStep));
  nowUtcTicks_ = std::clamp(nowUtcTicks_, -kMaxReach, kMaxReach);
}

// Turning following off leaves the clock manual, standing at its last reading.
void Clock::SetFollowsSimulation(bool follows) {
  if (follows) Freeze();
  followsSimulation_ = follows;
}

void Clock::Freeze() {
  // A second call must not replace a manual time with the system's.
  if (manual_) return;
  const SystemReading reading = ReadSystemClock();
  nowUtcTicks_ = reading.utcTicks;
  utcOffsetSeconds_ = reading.utcOffsetSeconds;
  manual_ = true;
}
