#include "platform/io/clock.h"

#include <chrono>
#include <ctime>

namespace {
using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

constexpr std::int64_t kUnixEpochTicks =
    (sys_days(year(1970) / January / 1) - sys_days(year(1) / January / 1)).count() *
    DateTime::kTicksPerDay;

struct SystemReading {
  DateTime utc;
  int utcOffsetSeconds;
};

// One look at the system clock, so the offset belongs to the instant read with it.
SystemReading ReadSystemClock() {
  const system_clock::time_point now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  const int offset = localtime_r(&seconds, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
  const std::int64_t ticks = floor<Ticks>(now.time_since_epoch()).count() + kUnixEpochTicks;
  return {DateTime(ticks, DateTimeKind::Utc), offset};
}
}  // namespace

Clock::Clock(DateTime nowLocal, int utcOffsetSeconds)
    : manual_(true),
      nowUtc_(nowLocal.AddSeconds(-utcOffsetSeconds).WithKind(DateTimeKind::Utc)),
      utcOffsetSeconds_(utcOffsetSeconds) {}

DateTime Clock::NowLocal() const {
  if (manual_) return nowUtc_.AddSeconds(utcOffsetSeconds_).WithKind(DateTimeKind::Local);
  const SystemReading reading = ReadSystemClock();
  return reading.utc.AddSeconds(reading.utcOffsetSeconds).WithKind(DateTimeKind::Local);
}

DateTime Clock::NowUtc() const { return manual_ ? nowUtc_ : ReadSystemClock().utc; }

int Clock::UtcOffset() const {
  return manual_ ? utcOffsetSeconds_ : ReadSystemClock().utcOffsetSeconds;
}

void Clock::SetNowLocal(DateTime nowLocal) {
  Freeze();
  nowUtc_ = nowLocal.AddSeconds(-utcOffsetSeconds_).WithKind(DateTimeKind::Utc);
}

void Clock::SetUtcOffset(int seconds) {
  Freeze();
  utcOffsetSeconds_ = seconds;
}

void Clock::Advance(double seconds) {
  Freeze();
  nowUtc_ = nowUtc_.AddSeconds(seconds);
}

void Clock::SetFollowsSimulation(bool follows) {
  if (follows) Freeze();
  followsSimulation_ = follows;
}

void Clock::Freeze() {
  if (manual_) return;
  const SystemReading reading = ReadSystemClock();
  nowUtc_ = reading.utc;
  utcOffsetSeconds_ = reading.utcOffsetSeconds;
  manual_ = true;
}
