#pragma once
// The wall clock: what time it is locally and in UTC. Energy regeneration and generator
// cooldowns compare stored times with it, so they go on while the game is closed.
//
// A clock starts as the system clock (real time, the OS's current zone). Telling it the time,
// the offset or to advance makes it manual from then on, starting from what it read at that
// moment: tests and headless runs set it, and a manual clock can follow the simulation, the
// engine advancing it by each frame's unscaled time.
//
// A clock never stands still at the end of the calendar: DateTime stops at 9999-12-31, and
// a clock stuck there would freeze every wait measured against it (energy, cooldowns). Past
// the end it reads 400 years earlier, where the Gregorian calendar repeats to the weekday;
// to whoever compares readings that is the clock being set back, which they already handle.

#include <cstdint>

#include "platform/io/date_time.h"

class Clock {
 public:
  /// The system clock.
  Clock() = default;
  /// A manual clock showing `nowLocal` (read as a local clock face) at `utcOffsetSeconds`.
  Clock(DateTime nowLocal, int utcOffsetSeconds);

  /// Local time, kind Local.
  DateTime NowLocal() const;
  /// UTC time, kind Utc.
  DateTime NowUtc() const;
  /// Seconds that local time is ahead of UTC (east positive), as in force now.
  int UtcOffset() const;

  bool IsManual() const { return manual_; }
  /// True when the engine should call Advance with each frame's unscaled time.
  bool FollowsSimulation() const { return followsSimulation_; }

  /// The clock shows `nowLocal` from now on (its ticks read as local, whatever its kind).
  void SetNowLocal(DateTime nowLocal);
  /// As when the device changes zone: the instant stays, the local reading moves.
  void SetUtcOffset(int seconds);
  /// Moves the clock on (or back, for negative `seconds`).
  void Advance(double seconds);
  /// Following makes the clock manual; the engine then advances it every frame.
  void SetFollowsSimulation(bool follows);

 private:
  /// Switches to manual, keeping the current reading.
  void Freeze();

  bool manual_ = false;
  bool followsSimulation_ = false;
  /// UTC ticks, which may run past the calendar's end; manual clocks only.
  std::int64_t nowUtcTicks_ = 0;
  int utcOffsetSeconds_ = 0;  ///< manual clocks only
};
