#pragma once
// NumberFormat: numbers as an English-speaking player reads them, in the standard format
// texts the interface uses: "N0" is a whole number with thousands separators (1,500),
// "F" fixed-point with two decimals (1.50), "F0" a rounded whole number (100). Any digit
// count 0 to 15 may follow "N" or "F"; without one it is two. Halves round away from zero
// on the value's exact decimal expansion, so 2.5 shows as 3 and 0.125 as 0.13 with "F".
// Not-a-number shows as "NaN" and the infinities as "∞" and "-∞" in every form.

#include <string>
#include <string_view>

class NumberFormat {
 public:
  /// `value` in `format`; an unknown format warns and falls back to "F".
  static std::string Format(double value, std::string_view format);
  /// The shortest text that reads back as the same float (12.5, 0.1, 3), a number's
  /// plain text form where no format is asked for.
  static std::string Shortest(float value);
};
