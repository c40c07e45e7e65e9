#pragma once
// DurationFormat: a length of time as a countdown reads: "m:ss" under an hour ("1:05"),
// "h:mm:ss" from an hour on. Parts of a second count as a whole one, so a countdown shows
// "0:01" until it is really over and never "0:00" while something still waits.

#include <string>

class DurationFormat {
 public:
  /// `seconds` rounded up to whole seconds; negative counts as 0.
  static std::string Countdown(double seconds);
};
