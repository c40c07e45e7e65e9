// The "while you were away" note's text from what the game knew at leaving and on the return.
#include "ui/away_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

constexpr int kMax = 120;

struct Case {
  const char* name;
  double awaySeconds;
  int energyAtLeaving;
  int energyNow;
  std::vector<double> readyAfterSeconds;  ///< cooling generators, ready this long after leaving
  std::string expected;
};

TEST(AwaySummaryTest, NoteTellsWhatCameBackWhileAway) {
  const std::vector<Case> cases = {
      {"a minute away", 60, 50, 51, {30}, ""},
      {"two minutes away", 120, 50, 52, {}, "While you were away\n+2 energy"},
      {"half an hour away", 1800, 50, 79, {}, "While you were away\n+29 energy"},
      {"full when it closed", 1800, kMax, kMax, {}, ""},
      {"above the maximum, nothing regenerates", 1800, 130, 130, {}, ""},
      // Only regeneration counts, and it stops at the maximum.
      {"more than the maximum now", 1800, 110, 125, {}, "While you were away\n+10 energy"},
      {"full, a generator got ready", 1800, kMax, kMax, {90}, "While you were away\nReady: Generator 0"},
      {"ready and still cooling", 1800, 100, 120, {90, 3600, 600},
       "While you were away\n+20 energy\nReady: Generator 0, Generator 2"},
      {"still cooling only", 300, kMax, kMax, {600}, ""},
      {"clock set back", -1800, 50, 50, {90}, ""},
      {"less energy now", 1800, 50, 40, {}, ""},
  };
  const DateTime leftAt = TestStartTime();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AwaySummary summary{leftAt, c.energyAtLeaving, {}};
    for (size_t i = 0; i < c.readyAfterSeconds.size(); ++i)
      summary.cooling.push_back({"Generator " + std::to_string(i), leftAt.AddSeconds(c.readyAfterSeconds[i])});
    EXPECT_EQ(summary.NoteText(c.energyNow, kMax, leftAt.AddSeconds(c.awaySeconds)), c.expected);
  }
}

}  // namespace
