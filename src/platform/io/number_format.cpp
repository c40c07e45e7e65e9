/*
 * Turns numbers into display text. Format parses the pattern into a grouping flag and a decimal
 * count, lets NaN and infinities leave early, rounds the magnitude on its decimal digits, groups
 * it and adds the sign last, so rounding and grouping never meet a minus. Shortest skips these
 * steps and leaves the digits to std::to_chars.
 */
#include "platform/io/number_format.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/log.h"

namespace {

constexpr int kDefaultDecimals = 2;
constexpr int kMaxDecimals = 15;
// A double's exact decimal expansion never has more fractional digits than this.
constexpr int kExactDecimals = 1074;

struct FormatPattern {
  bool grouped = false;
  int decimals = kDefaultDecimals;
};

std::optional<FormatPattern> ParseFormat(std::string_view format) {
  if (format.empty() || (format[0] != 'N' && format[0] != 'F')) return std::nullopt;
  FormatPattern pattern;
  pattern.grouped = format[0] == 'N';
  std::string_view digits = format.substr(1);
  if (digits.empty()) return pattern;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, pattern.decimals);
  // Refuses trailing characters ("N2x"), negative counts ("F-1") and counts above the limit
  // ("N16").
  if (ec != std::errc() || ptr != end || pattern.decimals < 0 || pattern.decimals > kMaxDecimals)
    return std::nullopt;
  return pattern;
}

// The magnitude's digits rounded half away from zero to `decimals` places: the exact
// expansion is cut after the kept digits and rounded up when the next digit is 5 or more.
std::string RoundedMagnitude(double magnitude, int decimals) {
  // The largest double has 309 whole digits, so 330 leaves room for them and the point.
  std::string exact(kExactDecimals + 330, '\0');
  auto result = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude,
                              std::chars_format::fixed, kExactDecimals);
  exact.resize(result.ptr - exact.data());
  const size_t point = exact.find('.');
  // With no decimals the point is dropped too; otherwise 0.125 at two decimals keeps "0.12", and
  // the next digit, 5, raises it to "0.13".
  std::string kept = exact.substr(0, point + (decimals > 0 ? decimals + 1 : 0));
  if (exact[point + decimals + 1] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[i] == '.') continue;
      if (kept[i] != '9') {
        ++kept[i];
        break;
      }
      kept[i] = '0';
    }
    // The carry ran past the front because all kept digits were 9: 9.996 at two decimals goes from
    // "9.99" to "0.00" to "10.00".
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  return kept;
}

void GroupThousands(std::string& digits) {
  const size_t point = digits.find('.');
  const size_t wholeLength = point == std::string::npos ? digits.size() : point;
  // Works from the right, so an insertion never shifts a position still to come: 1234567 becomes
  // 1234,567, then 1,234,567. Stopping at 3 keeps a comma off the front of 100.
  for (size_t i = wholeLength; i > 3; i -= 3) digits.insert(i - 3, 1, ',');
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view format) {
  std::optional<FormatPattern> pattern = ParseFormat(format);
  if (!pattern) {
    Log::Warning("Unknown number format \"" + std::string(format) + "\"");
    pattern = FormatPattern{};
  }
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-∞" : "∞";

  std::string text = RoundedMagnitude(std::fabs(value), pattern->decimals);
  if (pattern->grouped) GroupThousands(text);
  // A negative value that rounds to zero shows as plain zero, not "-0".
  const bool roundsToZero = text.find_first_not_of("0.,") == std::string::npos;
  if (value < 0 && !roundsToZero) text.insert(text.begin(), '-');
  return text;
}

std::string NumberFormat::Shortest(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
  char digits[32];
  // Without a format argument, to_chars picks the shorter of plain and scientific notation, so
  // 1e10 gives "1e+10".
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}
