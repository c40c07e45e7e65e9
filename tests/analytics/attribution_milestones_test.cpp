/*
 * Checks which completed-task counts and level starts count as attribution milestones, and what
 * sending a milestone does. The two mapping tests sweep the values 0 to 25, so the numbers between
 * and beyond the milestones are shown to give none. The send test records tokens and warnings in
 * memory.
 */
#include "analytics/attribution_milestones.h"

#include <gtest/gtest.h>

#include "app/recording_services.h"
#include "harness.h"

namespace {

TEST(AttributionMilestonesTest, TaskMilestonesAreReachedAtOneNineAndNineteenOnly) {
  for (int count = 0; count <= 25; ++count) {
    SCOPED_TRACE(count);
    // Stays empty unless one of the three counts matches, so at 8 or 10 the function must return
    // no milestone.
    std::optional<AttributionMilestone> expected;
    if (count == 1) expected = AttributionMilestone::FirstTaskCompleted;
    if (count == 9) expected = AttributionMilestone::NinthTaskCompleted;
    if (count == 19) expected = AttributionMilestone::NineteenthTaskCompleted;
    EXPECT_EQ(AttributionMilestones::ForCompletedTasks(count), expected);
  }
}

TEST(AttributionMilestonesTest, LevelMilestonesAreReachedAtTwoTenAndTwenty) {
  for (int level = 0; level <= 25; ++level) {
    SCOPED_TRACE(level);
    std::optional<AttributionMilestone> expected;
    if (level == 2) expected = AttributionMilestone::Level2Started;
    if (level == 10) expected = AttributionMilestone::Level10Started;
    if (level == 20) expected = AttributionMilestone::Level20Started;
    EXPECT_EQ(AttributionMilestones::ForLevelStart(level), expected);
  }
}

TEST(AttributionMilestonesTest, SendsTheConfiguredTokenOrWarnsWithoutOne) {
  Harness h;
  LogCapture log;
  RecordingServices services;
  services.Install(h.engine.services());
  // Only level 10 gets a token, so the two sends below take different paths: the first records
  // "lvl010", the second only logs a warning.
  h.engine.services().attributionTokens = {{"level10Started", "lvl010"}};

  AttributionMilestones::Send(h.engine.services(), AttributionMilestone::Level10Started);
  AttributionMilestones::Send(h.engine.services(), AttributionMilestone::Level20Started);

  EXPECT_EQ(services.tokens, std::vector<std::string>{"lvl010"});
  // Comparing the whole list also proves that the send with a token warned about nothing.
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"No attribution token configured for level20Started"});
}

}  // namespace
