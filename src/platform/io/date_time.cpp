/*
 * Converts between a tick count and calendar fields, the packed integer and text. The calendar
 * work is done by chrono's day counts, measured from 0001-01-01, and the time of day by division.
 * Both value constructors clamp, so ticks_ stays within [0, kMaxTicks]; the other methods rely on
 * that for arithmetic that cannot overflow and for free upper bits when packing.
 */
#include "platform/io/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
using namespace std::chrono;

constexpr sys_days kEpoch = sys_days(year(1) / January / 1);
constexpr std::int64_t kTicksPerMinute = DateTime::kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
// The field holds about 4.6e18 values and kMaxTicks is about 3.2e18, so the top of the field is
// free for the wrapped negative counts that ToBinary writes.
constexpr std::int64_t kTickFieldSize = std::int64_t{1} << 62;
constexpr std::int64_t kTickFieldMask = kTickFieldSize - 1;
// Real offsets stay within a day; bounding them keeps a packed local time's UTC ticks
// within a day of the tick range, which the tick field has room for.
constexpr int kMaxUtcOffsetSeconds = 86'400;

std::int64_t OffsetTicks(int utcOffsetSeconds) {
  return std::clamp(utcOffsetSeconds, -kMaxUtcOffsetSeconds, kMaxUtcOffsetSeconds) *
         DateTime::kTicksPerSecond;
}

// Leap years come from chrono's `last`: February has 29 days in 2024 and 28 in 2023.
int DaysInMonth(int y, int m) {
  return static_cast<int>(static_cast<unsigned>((year(y) / month(m) / last).day()));
}

// The `width` digits at `at` as a number; false when any of them is not a digit.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t width, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}
}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : ticks_(std::clamp<std::int64_t>(ticks, 0, kMaxTicks)), kind_(kind) {}

DateTime::DateTime(int y, int mo, int d, int h, int mi, int s, DateTimeKind kind) : kind_(kind) {
  // Fields out of range are clamped so a slip never produces a wild tick count.
  y = std::clamp(y, 1, 9999);
  mo = std::clamp(mo, 1, 12);
  // The day comes after year and month because its upper limit depends on both: 2023-02-31 becomes
  // 2023-02-28.
  d = std::clamp(d, 1, DaysInMonth(y, mo));
  const std::int64_t days = (sys_days(year(y) / month(mo) / day(d)) - kEpoch).count();
  ticks_ = days * kTicksPerDay + std::clamp(h, 0, 23) * kTicksPerHour +
           std::clamp(mi, 0, 59) * kTicksPerMinute + std::clamp(s, 0, 59) * kTicksPerSecond;
}

bool DateTime::IsValid(int y, int mo, int d, int h, int mi, int s) {
  // The order matters: DaysInMonth is reached only with a year and month already known to be in
  // range.
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) &&
         h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Whole days give the date and the remainder the time. One day plus 36,610,000,000 ticks is
// 0001-01-02 01:01:01: one hour takes 36,000,000,000, one minute 600,000,000, and 10,000,000 are
// left for the second.
DateTime::Fields DateTime::Split() const {
  const year_month_day date(kEpoch + days(ticks_ / kTicksPerDay));
  const std::int64_t inDay = ticks_ % kTicksPerDay;
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(inDay / kTicksPerHour),
          static_cast<int>(inDay % kTicksPerHour / kTicksPerMinute),
          static_cast<int>(inDay % kTicksPerMinute / kTicksPerSecond)};
}

int DateTime::Year() const { return Split().year; }
int DateTime::Month() const { return Split().month; }
int DateTime::Day() const { return Split().day; }
int DateTime::Hour() const { return Split().hour; }
int DateTime::Minute() const { return Split().minute; }
int DateTime::Second() const { return Split().second; }

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  // Whole span of the range either way is enough to saturate, and keeps llround defined.
  const double limit = 2.0 * static_cast<double>(kMaxTicks);
  const double delta = std::clamp(seconds * static_cast<double>(kTicksPerSecond), -limit, limit);
  return AddTicks(std::llround(delta));
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Both tests compare with the room left on that side instead of adding first, so even an extreme
  // `ticks` cannot overflow.
  if (ticks > kMaxTicks - ticks_) return DateTime(kMaxTicks, kind_);
  if (ticks < -ticks_) return DateTime(0, kind_);
  return DateTime(ticks_ + ticks, kind_);
}

double DateTime::SecondsBetween(DateTime from, DateTime to) {
  return static_cast<double>(to.ticks_ - from.ticks_) / static_cast<double>(kTicksPerSecond);
}

std::int64_t DateTime::ToBinary(int utcOffsetSeconds) const {
  switch (kind_) {
    case DateTimeKind::Unspecified:
      return ticks_;
    case DateTimeKind::Utc:
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcBit);
    case DateTimeKind::Local: {
      // At an offset of 3600, local 0001-01-01 00:00:00 gives -36,000,000,000, which is stored as
      // that much below the field's size.
      std::int64_t utc = ticks_ - OffsetTicks(utcOffsetSeconds);
      // Just before the first tick: wrap into the unused top of the field, undone on reading.
      if (utc < 0) utc += kTickFieldSize;
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
    }
  }
  return ticks_;
}

// Local is tested before UTC, so it wins if both bits are set. Noon packed at offset 3600 and read
// at 7200 comes back as 13:00, the same instant on the new clock face.
DateTime DateTime::FromBinary(std::int64_t packed, int utcOffsetSeconds) {
  const auto bits = static_cast<std::uint64_t>(packed);
  std::int64_t ticks = packed & kTickFieldMask;
  if (bits & kLocalBit) {
    // An offset west of UTC can push a real count up to a day past kMaxTicks, so only counts
    // beyond that day are taken as wrapped negatives.
    if (ticks > kMaxTicks + kTicksPerDay) ticks -= kTickFieldSize;
    return DateTime(ticks + OffsetTicks(utcOffsetSeconds), DateTimeKind::Local);
  }
  return DateTime(ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string DateTime::ToString() const {
  const Fields f = Split();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                f.hour, f.minute, f.second);
  return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind) {
  // The length is tested first, which keeps every fixed index here and in ReadNumber inside the
  // text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  Fields f{};
  if (!ReadNumber(text, 0, 4, f.year) || !ReadNumber(text, 5, 2, f.month) ||
      !ReadNumber(text, 8, 2, f.day) || !ReadNumber(text, 11, 2, f.hour) ||
      !ReadNumber(text, 14, 2, f.minute) || !ReadNumber(text, 17, 2, f.second))
    return std::nullopt;
  // The constructor would clamp 2023-02-30 to the 28th; this check refuses it instead.
  if (!IsValid(f.year, f.month, f.day, f.hour, f.minute, f.second)) return std::nullopt;
  return DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second, kind);
}
