// The merge tutorial played in its own scene over the shipped content: each phase lets
// through only the action it teaches, the chain runs forward to the home button, and the
// player's own board and task files are never touched.

#include <gtest/gtest.h>

#include "merge/energy_manager.h"
#include "merge/item_stack.h"
#include "tasks/merge_system.h"
#include "tutorial/merge_task_system_tutorial.h"
#include "tutorial_harness.h"

namespace {

TEST(MergeTutorialTest, WholeChainEndsInTheMainScene) {
  TutorialHarness h;
  ASSERT_TRUE(h.PhaseIs<Phase0>());
  h.RunTo<Phase5>();
  EXPECT_EQ(h.TutorialReports(), (std::vector<std::string>{"reward_taken", "first_generated", "recycled",
                                                           "second_generated", "merged", "unlocked",
                                                           "task_complete"}));
  h.TapOn("HomeButton");
  h.Step();
  EXPECT_NE(h.scene().Find(TutorialHarness::kMainMarker), nullptr);
  EXPECT_EQ(h.TutorialReports().back(), "home_button");
  for (const char* line : {"RewardTaken", "FirstGenerated", "Recycled", "SecondGenerated", "Merged", "Unlocked",
                           "TaskComplete", "HomeButton"})
    EXPECT_TRUE(h.log.HasInfo(line)) << line;
  EXPECT_EQ(h.settings.GetInt(MergeSystem::kMergeTutorialKey), 1);
  EXPECT_FALSE(h.storage.Exists("Board.data"));
  EXPECT_FALSE(h.storage.Exists("MergeSystem.data"));
}

}  // namespace
