/*
 * Runs the merge coordinator with a board, tasks, energy, rewards and stats in place, and checks
 * that a change in one reaches the others. A test describes the starting board, sets options and
 * saved files, launches the harness and then raises events or presses buttons. Handing in a task
 * is the longest path: items leave the board, fly, land, and then the task is recorded, its reward
 * paid and the stats computed anew. Several tests read back the saved files to see what a later
 * start would find.
 */
#include "tasks/merge_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/crash_points.h"
#include "task_fixture.h"

namespace {

using namespace task_test;
using Slots = std::vector<std::pair<int, int>>;
using Flags = std::vector<bool>;
using Names = std::vector<std::string>;

// Keeps the order in which the system holds its rewards, which the replay test relies on.
std::vector<std::string> RewardNames(const MergeSystem& system) {
  std::vector<std::string> names;
  for (const auto& reward : system.GetActiveRewards()) names.push_back(reward->rewardName);
  return names;
}

// One way to announce a board or task change. The harness is passed in because every trigger runs
// on a fresh one.
struct Trigger {
  const char* name;
  std::function<void(TaskHarness&)> raise;
};

// The board is changed silently first, so the flags can only turn once the trigger's event has
// been heard. An event that nobody listened to would leave them false.
TEST(MergeSystemTest, EveryBoardChangeRechecksTheTasksAndTheHighlights) {
  const Trigger triggers[] = {
      {"merge", [](TaskHarness& h) { h.built.input->mergeCompletedEvent.Raise(); }},
      {"drag", [](TaskHarness& h) { h.built.input->itemDraggedEvent.Raise(); }},
      {"drop", [](TaskHarness& h) { h.built.input->itemDroppedEvent.Raise(); }},
      {"new board item", [](TaskHarness& h) { h.board().newItemAddedEvent.Raise(); }},
      {"new task", [](TaskHarness& h) { h.tasks().newTaskAddedEvent.Raise(); }},
  };
  for (const Trigger& trigger : triggers) {
    SCOPED_TRACE(trigger.name);
    TaskHarness h(BoardWith({{1, 1, "Gem", 1}}));
    h.Launch();
    ASSERT_EQ(h.Flags(0), (Flags{false}));

    // Put on the board without telling anyone.
    h.board().AddItem(0, 0, "Gem", 2, false);
    h.board().AddItem(0, 1, "Gem", 3, false);
    // Brings the board's list up to date but doesn't check the tasks, as the next line confirms.
    h.board().UpdateItemsInBoard();
    ASSERT_EQ(h.Flags(0), (Flags{false}));

    trigger.raise(h);
    EXPECT_EQ(h.Flags(0), (Flags{true}));
    // A task has one flag per required item. This one has just the first of its two, so its card
    // must not offer completion.
    EXPECT_EQ(h.Flags(1), (Flags{true, false}));
    EXPECT_EQ(h.Flags(2), (Flags{true}));
    EXPECT_TRUE(h.CompleteShown(0)) << "the cards show the new flags";
    EXPECT_FALSE(h.CompleteShown(1));
    EXPECT_TRUE(h.Highlighted(0, 0));
    EXPECT_TRUE(h.Highlighted(0, 1));
    EXPECT_FALSE(h.Highlighted(1, 1)) << "no task wants a Gem 1";
  }
}

TEST(MergeSystemTest, AMergeIsCheckedAndSaved) {
  TaskHarness h(BoardWith({{0, 0, "Gem", 1}, {0, 1, "Gem", 1}}));
  h.Launch();
  MergeItem* dropped = h.ItemAt(0, 0);
  MergeItem* target = h.ItemAt(0, 1);

  // Merging changes the items; the recheck and the save follow from the event, which the test
  // raises itself.
  ASSERT_TRUE(h.built.input->MergeItems(dropped, target));
  h.built.input->mergeCompletedEvent.Raise();

  EXPECT_EQ(h.Flags(0), (Flags{true}));
  EXPECT_TRUE(h.Highlighted(0, 1));
  ASSERT_EQ(h.board().itemsInBoard.size(), 1u) << "the merged-away item is gone from the list";
  // The item dropped on survives and moves up a level, while the dragged one goes.
  EXPECT_EQ(h.board().itemsInBoard[0].Get(), target);
  const Json saved = Json::parse(h.storage.ReadAll(MergeBoard::saveFileName).value_or("{}"));
  ASSERT_EQ(saved["itemSaveObjs"].size(), 1u);
  EXPECT_EQ(saved["itemSaveObjs"][0]["itemLevel"], 2);
}

// No event is raised after the silent change, so the timed check alone can turn the flag. The
// steps stop at 0.9 and 1.1 seconds, on either side of it.
TEST(MergeSystemTest, TheTasksAreCheckedAgainOneSecondAfterTheFirstFrame) {
  TaskHarness h(BoardWith({}));
  h.Launch();
  h.board().AddItem(0, 0, "Gem", 2, false);
  h.board().UpdateItemsInBoard();

  h.StepSeconds(0.9);
  EXPECT_EQ(h.Flags(0), (Flags{false}));
  h.StepSeconds(0.2);
  EXPECT_EQ(h.Flags(0), (Flags{true}));
}

TEST(MergeSystemTest, HandingInAReadyTaskTakesItsItemsPaysTheRewardAndRecomputesTheStats) {
  TaskHarness h(BoardWith({{0, 0, "Gem", 2}, {1, 1, "Rock", 1}}));
  // Set before Launch, which builds the objects.
  h.withLevelManager = true;
  h.Launch();
  ASSERT_TRUE(h.CompleteShown(0));
  // A Ref turns false once its object is destroyed, so the test can ask about the gem afterwards;
  // a plain pointer would dangle.
  Ref<MergeItem> gem = h.ItemAt(0, 0);

  h.PressComplete(0);
  EXPECT_EQ(h.ItemOn(0, 0), "") << "the items leave the board at once";
  EXPECT_EQ(h.board().itemsInBoard.size(), 1u);
  EXPECT_EQ(h.Flags(0), (Flags{false})) << "and the tasks are checked without them";
  EXPECT_FALSE(h.CompleteShown(0));
  EXPECT_TRUE(h.tasks().completedTaskIDs.empty()) << "completed only once the items have landed";

  // Recording the task, paying the reward and refilling the offer wait for the landing, so the
  // checks above and below see two different stages.
  h.LetItemsLand();
  EXPECT_EQ(h.tasks().completedTaskIDs, (std::vector<int>{1}));
  // Pairs of slot and task: task 4 takes the freed slot 0, and the other two keep their places.
  EXPECT_EQ(h.Offer(), (Slots{{0, 4}, {1, 2}, {2, 3}}));
  EXPECT_EQ(RewardNames(h.coordinator()), (Names{"Vigour"}));
  EXPECT_EQ(h.rewardsAdded, 1);
  const std::shared_ptr<CharacterStats>& stats = h.built.characterSetup->GetModifiedStats();
  ASSERT_NE(stats, nullptr);
  EXPECT_FLOAT_EQ(stats->maxHealth, 110);
  ASSERT_FALSE(h.built.levelManager->statsReceived.empty());
  // Compares pointers, not values: the level manager must share the very record the setup holds.
  EXPECT_EQ(h.built.levelManager->statsReceived.back(), stats) << "the level manager holds the new record";
  EXPECT_FALSE(gem) << "the handed-in item is gone";
  EXPECT_TRUE(h.CompleteShown(0)) << "task 4 wants the rock that is on the board";
  EXPECT_TRUE(h.Highlighted(1, 1));
}

// What a start finds: the items on the board ("chain level") and the task file's text.
struct SavedTasks {
  Names items;
  std::string tasks;
  // Items and tasks are compared together, since a correct board beside the wrong task file is
  // exactly the mix these tests look for.
  friend bool operator==(const SavedTasks&, const SavedTasks&) = default;
  friend void PrintTo(const SavedTasks& saved, std::ostream* out) {
    *out << ::testing::PrintToString(saved.items) << " with " << saved.tasks;
  }
};

// No task file reads as empty text, which matches neither of the expected states below.
SavedTasks Saved(const Storage& storage) {
  return {SavedItems(storage), storage.ReadAll(MergeTaskSystem::saveFileName).value_or("")};
}

// Reads through a separate storage on the same folder, so what counts is what has reached the
// files, not what the running harness remembers.
SavedTasks FoundByTheNextStart(const TaskHarness& h) { return Saved(*NextStart(h.dir.path)); }

// The two states a start may find around this hand-in: gem kept and task 1 open, or gem gone, task
// 1 completed and task 4 offered. The task file is compared as text, so key order and spacing
// matter.
const SavedTasks kGemNotHandedIn{{"Gem 2", "Rock 1"}, R"({"completedTaskIDs":[],"activeTaskIDs":[1,2,3],"maxID":3})"};
const SavedTasks kGemHandedIn{{"Rock 1"}, R"({"completedTaskIDs":[1],"activeTaskIDs":[4,2,3],"maxID":4})"};

TEST(MergeSystemTest, ABoardSavedWhileTheItemsFlyStillHoldsThemUntilTheTaskIsRecorded) {
  // Declared outside the block so that the copied files outlive the first harness.
  TempDir killedThere;
  {
    TaskHarness h(BoardWith({{0, 0, "Gem", 2}, {1, 1, "Rock", 1}}));
    h.Launch();
    h.PressComplete(0);
    h.board().SaveBoard();  // a periodic save while the gem flies
    // The board in memory has already given up the gem, but the save must still list it. Otherwise
    // a start from these files would have lost the gem without the task being completed.
    EXPECT_EQ(FoundByTheNextStart(h), kGemNotHandedIn);
    // Copied before the landing, because the landing overwrites the files in the harness's own
    // folder.
    CopyFiles(h.dir.path, killedThere.path);

    h.LetItemsLand();
    EXPECT_EQ(FoundByTheNextStart(h), kGemHandedIn) << "recorded with the board that gave up the gem";
  }
  // Killed while the gem flew, the next start offers the same hand-in again.
  TaskHarness next(BoardWith({{0, 0, "Gem", 2}, {1, 1, "Rock", 1}}));
  // The saves have to be in place before Launch reads them.
  next.TakeOverSavesFrom(killedThere.path);
  next.Launch();
  EXPECT_EQ(next.ItemOn(0, 0), "Gem 2");
  EXPECT_TRUE(next.CompleteShown(0));
  EXPECT_TRUE(next.tasks().completedTaskIDs.empty());
}

// A hand-in touches both the board and the task file. Stopping between the two must not leave a
// gem spent on an open task, or a completed task with the gem still there.
TEST(MergeSystemTest, ACrashAnywhereInRecordingAHandInLeavesItUndoneOrDoneWhole) {
  // The crash comes before each write of the landing frame; the run without a crash is
  // killed as soon as the landing frame is over.
  AtEveryCrashPoint(
      [] {
        auto h = std::make_unique<TaskHarness>(BoardWith({{0, 0, "Gem", 2}, {1, 1, "Rock", 1}}));
        h->Launch();
        // The press belongs to the preparation, so the crashes fall in the landing and not in the
        // start of the flight.
        h->PressComplete(0);
        return h;
      },
      [](TaskHarness& h) { h.LetItemsLand(); },
      [](Storage& next, bool toTheEnd) {
        ExpectBeforeOrAfter(Saved(next), kGemNotHandedIn, kGemHandedIn, toTheEnd);
      });
}

// Energy and board are stored separately, so a crash between them could pay for a rock that is
// still there, or take the rock without paying.
TEST(MergeSystemTest, ACrashAnywhereInARecyclePaysTheEnergyOnlyWithTheItemGone) {
  AtEveryCrashPoint(
      [] {
        auto h = std::make_unique<TaskHarness>(BoardWith({{0, 0, "Rock", 1}, {2, 2, "Gem", 1}}));
        h->Launch();
        return h;
      },
      [](TaskHarness& h) {
        h.built.input->SelectItem(h.ItemAt(0, 0));
        h.coordinator().RecycleSelectedItem();
      },
      [](Storage& next, bool toTheEnd) {
        const bool rockKept = SavedItems(next) == Names{"Rock 1", "Gem 1"};
        // A start without a stored energy value counts as kMaxEnergy. The payment goes on top of
        // that, so the total isn't capped at the maximum.
        EXPECT_EQ(Settings(next).GetInt(EnergyManager::kTotalEnergyKey, kMaxEnergy),
                  kMaxEnergy + (rockKept ? 0 : kRockRecycleAmount));
        EXPECT_FALSE(toTheEnd && rockKept) << "saved at once, not by the next periodic save";
      });
}

// The gem shows that the coordinator doesn't ask whether an item may be recycled: it is removed
// all the same and pays 0.
TEST(MergeSystemTest, RecyclingTheSelectedItemAddsItsAmountAndRechecks) {
  struct Case {
    const char* item;
    int energyGained;
  };
  // A Gem is not recyclable and has no amount; the flag is the info panel's business.
  for (const Case& c : {Case{"Rock", kRockRecycleAmount}, Case{"Gem", 0}}) {
    SCOPED_TRACE(c.item);
    TaskHarness h(BoardWith({{0, 0, c.item, 1}, {2, 2, "Rock", 1}}));
    h.Launch();
    const int before = h.built.energy->totalEnergy();
    h.built.input->SelectItem(h.ItemAt(0, 0));

    h.coordinator().RecycleSelectedItem();
    EXPECT_EQ(h.built.energy->totalEnergy(), before + c.energyGained);
    EXPECT_EQ(h.ItemOn(0, 0), "");
    EXPECT_EQ(h.board().itemsInBoard.size(), 1u);
    // The second flag stays true thanks to the rock at (2, 2), in the rock case as well as the gem
    // case.
    EXPECT_EQ(h.Flags(1), (Flags{false, true})) << "the other rock still counts";
  }
}

// Pressing recycle without a selection must neither pay energy nor touch the rock that happens to
// be on the board.
TEST(MergeSystemTest, RecyclingWithNothingSelectedDoesNothing) {
  TaskHarness h(BoardWith({{0, 0, "Rock", 1}}));
  h.Launch();
  const int before = h.built.energy->totalEnergy();
  h.coordinator().RecycleSelectedItem();
  EXPECT_EQ(h.built.energy->totalEnergy(), before);
  EXPECT_EQ(h.ItemOn(0, 0), "Rock 1");
}

// The board passes on an amount and the store adds it to its total, here exactly 7.
TEST(MergeSystemTest, EnergyFromTheBoardReachesTheEnergyStore) {
  TaskHarness h(BoardWith({}));
  h.Launch();
  const int before = h.built.energy->totalEnergy();
  h.board().AddEnergy(7);
  EXPECT_EQ(h.built.energy->totalEnergy(), before + 7);
}

// Items are pushed one after another and the chests last, so the stack reads in reverse from the
// top: the chest, then the rock, then the gem. The null item and the chest without an entry add
// nothing to the stack.
TEST(MergeSystemTest, AWonLevelPutsItsRewardItemsThenItsChestsIntoTheStack) {
  TaskHarness h(BoardWith({}));
  h.withLevelManager = true;
  LogCapture log;
  h.Launch();
  StandInLevelManager& levels = *h.built.levelManager;
  levels.currentLevel = 1;
  levels.rewardItems = {EntryOf(*h.db, "Gem", 2), nullptr, EntryOf(*h.db, "Rock", 1)};
  const std::vector<LimitedGeneratorItem> chestItems = {{"Gem", 1}, {"Rock", 1}};
  levels.chests = {Chest{EntryOf(*h.db, "Chest", 1), chestItems}, Chest{nullptr, {{"Gem", 3}}}};

  levels.OnLevelCompleted.Raise();
  EXPECT_EQ(StackNames(*h.built.board.stack), (Names{"Chest 1", "Rock 1", "Gem 2"}));
  EXPECT_EQ(log.CountWarning("Reward is null"), 1);
  // The chest lies on top, so its contents can be checked without taking anything off.
  auto* chest = h.built.board.stack->LookAtTop()->GetComponent<MergeItemLimitedGenerator>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->GetItems(), chestItems);

  // The board was saved with the filled chest: the next start finds it so.
  h.Launch();
  EXPECT_EQ(StackNames(*h.built.board.stack), (Names{"Chest 1", "Rock 1", "Gem 2"}));
  // Looked up again, because the second launch built a new stack and the earlier pointer belongs
  // to the old one.
  chest = h.built.board.stack->LookAtTop()->GetComponent<MergeItemLimitedGenerator>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->GetItems(), chestItems);
}

// The reward list is filled on purpose: the level number alone must stop the payment.
TEST(MergeSystemTest, LevelZeroPaysNothingIntoTheStack) {
  TaskHarness h(BoardWith({}));
  h.withLevelManager = true;
  h.Launch();
  h.built.levelManager->currentLevel = 0;
  h.built.levelManager->rewardItems = {EntryOf(*h.db, "Gem", 2)};
  h.built.levelManager->OnLevelCompleted.Raise();
  EXPECT_TRUE(h.built.board.stack->itemStack.empty());
}

// The level manager is optional. Without rewards the values equal the base stats, but the record
// must be separate, or a later change to it would alter the base.
TEST(MergeSystemTest, WithoutALevelManagerTheStatsAreStillComputed) {
  TaskHarness h(BoardWith({}));
  h.Launch();
  EXPECT_FALSE(h.coordinator().levelManager);
  const std::shared_ptr<CharacterStats>& stats = h.built.characterSetup->GetModifiedStats();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(*stats, BaseStats());
  EXPECT_NE(stats.get(), &h.built.characterSetup->baseStats) << "a record of its own";
}

// The rewards follow the order of completion in the file, 3, 4, 1, not the task numbers. Task 9 is
// skipped without stopping the rest, which leaves three rewards.
TEST(MergeSystemTest, LoadingReplaysTheSavedRewardsInTheirOrder) {
  TaskHarness h(BoardWith({}));
  h.withLevelManager = true;
  // 9 is no longer in the catalogue; 4 pays a reward without a stat.
  ASSERT_TRUE(h.storage.WriteAll(MergeTaskSystem::saveFileName,
                                 R"({"completedTaskIDs":[3,4,1,9],"activeTaskIDs":[2,5],"maxID":5})"));
  h.Launch();

  EXPECT_EQ(RewardNames(h.coordinator()), (Names{"Clip", "Trophy", "Vigour"}));
  EXPECT_EQ(h.rewardsAdded, 3);
  // Three replayed rewards and the first frame make 3 + 1 = 4, and the reward without a stat is
  // counted too.
  EXPECT_EQ(h.statsChanged, 4) << "once per replayed reward, and once on the first frame";
  const CharacterStats& stats = *h.built.characterSetup->GetModifiedStats();
  EXPECT_FLOAT_EQ(stats.maxHealth, 110);
  EXPECT_FLOAT_EQ(stats.blasterCapacity, 8);
  EXPECT_EQ(*h.built.levelManager->charStats, stats);
}

TEST(MergeSystemTest, ATaskWithoutARewardStillCompletes) {
  TaskHarness h(BoardWith({}));
  LogCapture log;
  h.Launch();
  // Made by hand with no requirement and a null reward, then given straight to the handler, so
  // neither board nor cards play a part.
  const auto bare = std::make_shared<MergeTaskSO>(9, ItemRequirement{}, nullptr);
  h.coordinator().TaskCompletedHandler(ActiveTask(0, bare));
  EXPECT_TRUE(log.HasWarning("Reward Not Found"));
  EXPECT_TRUE(h.coordinator().GetActiveRewards().empty());
  EXPECT_EQ(h.rewardsAdded, 0);
}

// After a launch the key exists whatever was stored before: a first start writes 0, and a stored 0
// or 1 is kept.
TEST(MergeSystemTest, TheTutorialFlagIsReadAndStoredWhenMissing) {
  struct Case {
    const char* name;
    int stored;  // -1: not stored
    int expected;
  };
  for (const Case& c : {Case{"first start", -1, 0}, Case{"not finished", 0, 0}, Case{"finished", 1, 1}}) {
    SCOPED_TRACE(c.name);
    TaskHarness h(BoardWith({}));
    // On a first start the key is left out altogether, which is different from a stored 0.
    if (c.stored >= 0) h.settings.SetInt(MergeSystem::kMergeTutorialKey, c.stored);
    h.Launch();
    EXPECT_EQ(h.coordinator().tutorialCompleted, c.expected);
    EXPECT_TRUE(h.settings.HasKey(MergeSystem::kMergeTutorialKey));
    EXPECT_EQ(h.settings.GetInt(MergeSystem::kMergeTutorialKey), c.expected);
  }
}

TEST(MergeSystemTest, TheStateSnapshotHasTheRewardsAndTheModifiedStats) {
  TaskHarness h(BoardWith({}));
  ASSERT_TRUE(h.storage.WriteAll(MergeTaskSystem::saveFileName,
                                 R"({"completedTaskIDs":[1,2],"activeTaskIDs":[3],"maxID":3})"));
  h.Launch();
  // Both reporters write into the same object under their own keys, so the second must add to it
  // and not replace what the first wrote.
  Json state = Json::object();
  h.coordinator().ReportState(state);
  h.built.characterSetup->ReportState(state);
  EXPECT_EQ(state["rewards"], Json::parse(R"(["Vigour","Edge"])"));
  EXPECT_EQ(state["stats"], Json::parse(R"({"maxHealth":110.0,"movementSpeed":5.0,"blasterCapacity":6.0,
                                            "meleeDamage":12.0,"blasterDamage":5.0,"attackSpeed":1.0})"));
}

}  // namespace
