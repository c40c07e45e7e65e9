/*
 * Checks looking up merge tasks by number, and what a single task reports about its requirements
 * and reward. The database tests fill unitList by hand, build the lookup with Setup or List2Dict,
 * and only then call GetUnit. Problems surface as logged warnings, not as failures, so these tests
 * compare the captured log as well as the returned task. The remaining tests build tasks, rewards
 * and modifiers directly and need no database.
 */
#include "catalogue/merge_task_database.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_test_data.h"
#include "catalogue/stat_reward.h"
#include "platform/core/log.h"

namespace {
std::shared_ptr<const MergeTaskSO> MakeTask(int id, std::string rewardText = "None") {
  auto reward = std::make_shared<RewardSO>();
  reward->rewardText = std::move(rewardText);
  return std::make_shared<MergeTaskSO>(id, ItemRequirement{{MakeEntry("Crystal", 2)}}, reward);
}

class MergeTaskDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // Made anew with the fixture for each test, so the exact comparisons of warnings start from an
  // empty capture.
  LogCapture log;
};

TEST_F(MergeTaskDatabaseTest, FindsATaskByID) {
  MergeTaskDatabase database;
  database.unitList = {MakeTask(1), MakeTask(2), MakeTask(3)};
  database.Setup();

  ASSERT_NE(database.GetUnit(2), nullptr);
  EXPECT_EQ(database.GetUnit(2)->ID, 2);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(MergeTaskDatabaseTest, AbsentIDWarnsWithItsNumber) {
  MergeTaskDatabase database;
  database.unitList = {MakeTask(1)};
  database.List2Dict();

  EXPECT_EQ(database.GetUnit(12), nullptr);
  EXPECT_EQ(database.GetUnit(-3), nullptr);
  // One warning per failed lookup, in the order of the two calls above; a negative number is
  // reported like any other.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"12 Key Does Not Exist", "-3 Key Does Not Exist"}));
}

TEST_F(MergeTaskDatabaseTest, FirstTaskOfAnIDWins) {
  MergeTaskDatabase database;
  database.unitList = {MakeTask(4, "first"), MakeTask(4, "second")};
  database.List2Dict();

  // The duplicate is reported while the lookup is built, before any GetUnit call.
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Duplicate Key"});
  ASSERT_NE(database.GetUnit(4), nullptr);
  EXPECT_EQ(database.GetUnit(4)->GetRewardText(), "first");
}

TEST(MergeTaskSOTest, GivesItsRequirementsAndReward) {
  auto gem = MakeEntry("Crystal", 3);
  auto reward = std::make_shared<StatReward>();
  reward->rewardText = "+10 Health";
  reward->statModifier = {"Health", "Add", 10, 0};
  MergeTaskSO task(5, ItemRequirement{{gem, gem}}, reward);

  // One entry listed twice asks for two such items.
  ASSERT_EQ(task.GetRequirements().requiredItems.size(), 2u);
  EXPECT_EQ(task.GetRequirements().requiredItems[1], gem);
  EXPECT_EQ(task.GetRewardText(), "+10 Health");
  // The task hands out its reward as the base type; the cast succeeds only if it kept the
  // StatReward object itself.
  auto statReward = std::dynamic_pointer_cast<const StatReward>(task.GetReward());
  ASSERT_NE(statReward, nullptr);
  EXPECT_EQ(statReward->GetStatModifier().statName, "Health");
}

TEST(MergeTaskSOTest, WithoutARewardTheTextIsEmpty) {
  MergeTaskSO task(1, {}, nullptr);
  // A missing reward gives an empty text, unlike a default RewardSO, whose text is "None".
  EXPECT_EQ(task.GetRewardText(), "");
}

TEST(RewardSOTest, StartsUndefined) {
  RewardSO reward;
  EXPECT_EQ(reward.rewardName, "Not Defined");
  EXPECT_EQ(reward.rewardText, "None");
  StatModifier modifier;
  EXPECT_EQ(modifier.statName, "Not Defined");
  EXPECT_EQ(modifier.operationName, "Add");
  EXPECT_EQ(modifier.value, 0);
  EXPECT_EQ(modifier.priority, 0);
}
}  // namespace
