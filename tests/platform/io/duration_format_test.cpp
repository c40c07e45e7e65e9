/*
 * Checks countdown text against a table of seconds, including negative and non-finite input.
 */
#include "platform/io/duration_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(DurationFormatTest, CountsDownInMinutesAndSecondsRoundingPartsUp) {
  struct Case {
    double seconds;
    const char* text;
  };
  // A started second counts as whole, so 59.2 becomes 60 and carries into 1:00. Infinity shows as
  // 10^12 seconds: 277777777 * 3600 + 46 * 60 + 40.
  const Case cases[] = {
      {0, "0:00"},       {0.01, "0:01"},     {59.2, "1:00"},        {65, "1:05"},
      {599, "9:59"},     {3599.5, "1:00:00"}, {3725, "1:02:05"},  {-4, "0:00"},
      {NAN, "0:00"},     {INFINITY, "277777777:46:40"},
  };
  for (const Case& c : cases) EXPECT_EQ(DurationFormat::Countdown(c.seconds), c.text) << c.seconds;
}

}  // namespace
