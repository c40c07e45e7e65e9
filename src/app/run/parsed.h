#pragma once
// What the command line and script parsers hand back, and the number readers they share.
// A whole token must be the number: "12abc" is not 12.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Either a parsed value or a one-line error saying what was wrong and where.
template <class T>
struct Parsed {
  std::optional<T> value;  ///< set when parsing succeeded
  std::string error;       ///< set when it did not
};

/// A finite decimal number ("1", "-2.5", "1e3"); no infinities, no NaN.
inline std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

/// A number of seconds, zero or more.
inline std::optional<double> ParseSeconds(std::string_view text) {
  std::optional<double> value = ParseNumber(text);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

/// Decimal digits only, zero or more in value.
inline std::optional<std::uint64_t> ParseWholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
