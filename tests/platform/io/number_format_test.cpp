/*
 * Checks number text against fixed tables: grouped and plain decimals, symbols for non-finite
 * values, the shortest text of a float and the fallback for unknown formats. N groups thousands
 * and F does not; a digit after the letter sets the decimals, and without one there are two.
 */
#include "platform/io/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

TEST(NumberFormatTest, FormatsAsAnEnglishCultureDoes) {
  struct Case {
    double value;
    const char* format;
    std::string text;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The value rounded is the one
  // held in binary: 0.125 is exact and gives 0.13, but 9.995 is held slightly low and gives 9.99.
  // Rounding comes before grouping and sign, so 999.5 becomes 1,000 and -0.4 becomes 0 without a
  // minus.
  const std::vector<Case> cases = {
      {1500, "N0", "1,500"},
      {1500.5, "N0", "1,501"},
      {999, "N0", "999"},
      {1234567.891, "N0", "1,234,568"},
      {-1234567, "N0", "-1,234,567"},
      {1234.5, "N", "1,234.50"},
      {1.5, "F", "1.50"},
      {0, "F", "0.00"},
      {2.0 / 3.0, "F", "0.67"},
      {1234.5, "F", "1234.50"},
      {99.6, "F0", "100"},
      {99.4, "F0", "99"},
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {0.125, "F", "0.13"},
      {1.005, "F", "1.00"},  // 1.00499999999999989... in binary
      {9.995, "F", "9.99"},
      {9.996, "F", "10.00"},
      {999.5, "N0", "1,000"},
      {-0.4, "F0", "0"},
      {0.5, "F3", "0.500"},
      {1e21, "N0", "1,000,000,000,000,000,000,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
    EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.text);
  }
}

TEST(NumberFormatTest, NonFiniteValuesHaveTheirSymbols) {
  EXPECT_EQ(NumberFormat::Format(std::nan(""), "N0"), "NaN");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::infinity(), "F"), "∞");
  EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<double>::infinity(), "F0"), "-∞");
  EXPECT_EQ(NumberFormat::Shortest(std::nanf("")), "NaN");
  EXPECT_EQ(NumberFormat::Shortest(-std::numeric_limits<float>::infinity()), "-∞");
}

// The plain form keeps a float's own digits: no trailing zeros, and none of the noise a
// widening to double would show (0.1f is 0.100000001490116...).
TEST(NumberFormatTest, TheShortestFormReadsBackAsTheSameFloat) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{3.0f, "3"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {-7.25f, "-7.25"}, {1234.6f, "1234.6"}, {0.0f, "0"}};
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::Shortest(c.value), c.text) << c.value;
}

TEST(NumberFormatTest, AnUnknownFormatWarnsAndShowsTwoDecimals) {
  Log::SetEcho(false);
  // N16 is refused although its letter is known, so not every number after a letter is accepted.
  for (const char* format : {"", "X", "N16", "F-1", "F2x"}) {
    SCOPED_TRACE(format);
    // A new capture for each format keeps the expected list at one warning.
    LogCapture log;
    EXPECT_EQ(NumberFormat::Format(1.5, format), "1.50");
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Unknown number format \"" + std::string(format) + "\""});
  }
}

}  // namespace
