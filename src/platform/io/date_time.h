#pragma once
// A point in wall-clock time: 100-nanosecond ticks since 0001-01-01 00:00:00 on the proleptic
// Gregorian calendar, plus what the clock face means (local, UTC or unspecified). Values are
// plain and immutable; arithmetic returns new values and saturates at the ends of the range
// (0001-01-01 to 9999-12-31 23:59:59.9999999) instead of wrapping.
//
// Two lasting forms: the packed 64-bit integer that saves keep (ToBinary / FromBinary) and a
// text to the whole second that settings keep (ToString / Parse).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  /// Ticks of 9999-12-31 23:59:59.9999999, the last representable moment.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  /// 0001-01-01 00:00:00, unspecified.
  DateTime() = default;
  /// `ticks` outside [0, kMaxTicks] is clamped into it.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  /// Fields out of range (see IsValid) are clamped to the nearest valid one; outside input
  /// goes through Parse, which refuses them instead.
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);

  /// True for year 1-9999, month 1-12, a day that month has, hour 0-23, minute and second 0-59.
  static bool IsValid(int year, int month, int day, int hour, int minute, int second);

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  /// The same ticks under another kind; no conversion.
  DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
  /// Rounded to the nearest tick; NaN changes nothing.
  DateTime AddSeconds(double seconds) const;
  DateTime AddTicks(std::int64_t ticks) const;

  /// Seconds from `from` to `to` (negative when `to` is earlier). Kinds are not converted:
  /// both are read as clock faces, so compare values of the same kind.
  static double SecondsBetween(DateTime from, DateTime to);
  friend double operator-(DateTime to, DateTime from) { return SecondsBetween(from, to); }

  /// Order and equality by ticks alone, like the clock faces they show.
  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

  /// The packed form: bits 0-61 ticks, bits 62-63 the kind (0 unspecified, 1 UTC, 2 local).
  /// A local time is packed as its UTC tick count, found with `utcOffsetSeconds` (local minus
  /// UTC, the offset in force now), so the value stays right if the zone changes meanwhile.
  std::int64_t ToBinary(int utcOffsetSeconds) const;
  /// Reads ToBinary's form; a local value comes back as local time under `utcOffsetSeconds`,
  /// the offset in force now. Other kinds come back unchanged.
  static DateTime FromBinary(std::int64_t packed, int utcOffsetSeconds);

  /// "YYYY-MM-DD HH:MM:SS"; the fraction of the second is dropped.
  std::string ToString() const;
  /// Reads "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS" exactly (no spaces around, no
  /// fraction, no zone); anything else, or a date or time that does not exist, gives nothing.
  static std::optional<DateTime> Parse(std::string_view text,
                                       DateTimeKind kind = DateTimeKind::Local);

 private:
  struct Fields {
    int year, month, day, hour, minute, second;
  };
  Fields Split() const;

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};
