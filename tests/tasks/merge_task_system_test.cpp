/*
 * Checks the bookkeeping behind the task strip: which tasks are on offer, which are completed, and
 * what is saved, announced and reported. The fixture wires a real task system to a recording board
 * and a generated catalogue; Build runs the first frame, Loaded also loads the save, and Complete
 * reports a task as done without any items. A save file must therefore be in storage before
 * loading. Loading first replays the completed tasks, then restores the offer and tops it up to
 * three from maxID. Most expectations are pairs of slot key, from 0, and catalogue ID, from 1.
 */
#include "tasks/merge_task_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/recording_services.h"
#include "catalogue/catalogue_test_data.h"
#include "catalogue/stat_reward.h"
#include "harness.h"
#include "tasks/character_stats_calculation.h"

namespace {

// Stands in for the card strip: remembers what it was last told to show.
class RecordingTaskBoard : public MergeTaskBoardBase {
 public:
  // Replaced as a whole by each SetTasks, so it holds the latest offer only and no history.
  std::vector<ActiveTask> tasks;
  int rebuilds = 0;
  std::vector<std::pair<int, size_t>> completions;  // slot key and item count

  void SetTasks(std::vector<ActiveTask> newTasks) override { tasks = std::move(newTasks); }
  void SetupTaskBoard() override { ++rebuilds; }
  // Notes the number of items without touching them, so tests may pass null pointers. It raises no
  // completion event either; a test does that itself to play the landing.
  void CompleteTaskWithItems(int id, std::vector<MergeItem*> items) override {
    completions.emplace_back(id, items.size());
  }
};

// Task `id` asks for one crystal and pays +`id` health.
std::shared_ptr<const MergeTaskSO> MakeTask(int id) {
  auto reward = std::make_shared<StatReward>();
  // Appending in two steps gives a text such as "+3 Health" for task 3.
  reward->rewardText = "+";
  reward->rewardText += std::to_string(id) + " Health";
  // The bonus equals the ID, so a total shows which rewards were counted: tasks 3, 1 and 2 add 6.
  reward->statModifier = {"Health", "Add", static_cast<float>(id), 0};
  return std::make_shared<MergeTaskSO>(id, ItemRequirement{{MakeEntry("Crystal", 2)}}, reward);
}

// IDs run from 1 to taskCount without gaps, so the first ID the catalogue lacks is taskCount + 1.
// The item database stays empty, as these tests place no items.
std::shared_ptr<const MergeDatabase> MakeCatalogue(int taskCount) {
  MergeTaskDatabase tasks;
  for (int id = 1; id <= taskCount; ++id) tasks.unitList.push_back(MakeTask(id));
  return std::make_shared<MergeDatabase>(MergeItemDatabase{}, std::move(tasks));
}

const std::string kFile = "MergeSystem.data";

struct MergeTaskSystemTest : ::testing::Test {
  Harness h;
  LogCapture log;
  RecordingServices services;
  // Both point at components that belong to the harness's scene. They stay null until Build, or
  // the test itself, creates them.
  RecordingTaskBoard* board = nullptr;
  MergeTaskSystem* system = nullptr;
  std::vector<std::pair<int, int>> completed;  // slot key and catalogue ID of each completion raised
  int tasksAdded = 0;

  // The recorders are installed before any system is built, so even calls made during loading
  // would be seen. Each milestone has its own token, which lets a test tell them apart.
  MergeTaskSystemTest() {
    services.Install(h.engine.services());
    h.engine.services().attributionTokens = {
        {"firstTaskCompleted", "first1"}, {"ninthTaskCompleted", "ninth9"}, {"nineteenthTaskCompleted", "ninet19"}};
  }

  /// The task system as the scene builder wires it, after its first frame.
  template <class System = MergeTaskSystem>
  System* Build(int taskCount = 10) {
    // System can be a subclass, so a test can wire a variant exactly like the real one and get it
    // back with its own type.
    System* built = nullptr;
    {
      Scene::BuildScope scope(h.scene());
      board = h.scene().CreateObject("TaskBoard")->AddComponent<RecordingTaskBoard>();
      built = h.scene().CreateObject("TaskSystem")->AddComponent<System>();
      built->taskBoard = board;
      built->mergeDatabase = MakeCatalogue(taskCount);
    }
    system = built;
    // Subscribed before anything is loaded, so `completed` also collects the replays that
    // LoadSystem raises.
    system->taskCompletedEvent.Subscribe(
        [this](const ActiveTask& task) { completed.emplace_back(task.taskID, task.taskSO->ID); });
    system->newTaskAddedEvent.Subscribe([this] { ++tasksAdded; });
    h.Step();
    return built;
  }
  /// Built and loaded, as the coordinator does on its first frame.
  MergeTaskSystem* Loaded(int taskCount = 10) {
    Build(taskCount);
    system->LoadSystem();
    return system;
  }

  std::string File() { return h.storage.ReadAll(kFile).value_or("<none>"); }

  /// Slot key to catalogue ID, in slot order.
  std::vector<std::pair<int, int>> Offer() const {
    std::vector<std::pair<int, int>> offer;
    for (const auto& [key, task] : system->GetActiveTasks()) offer.emplace_back(key, task.taskSO->ID);
    return offer;
  }
  // Reads what the board was last told, not what the system holds, so a change that never reached
  // the board shows up as a difference from Offer.
  std::vector<int> BoardIDs() const {
    std::vector<int> ids;
    for (const ActiveTask& task : board->tasks) ids.push_back(task.taskSO->ID);
    return ids;
  }
  /// Completes the task in slot `key` `times` times.
  void Complete(int key, int times = 1) {
    // Calls the handler directly, with no items or flight. Each round completes whichever task
    // holds the slot by then, as a completed task's place is refilled while the catalogue lasts.
    for (int i = 0; i < times; ++i) system->TaskCompletedHandler(key);
  }
};

using Slots = std::vector<std::pair<int, int>>;

TEST_F(MergeTaskSystemTest, FirstStartOffersTasksOneToThreeAndWritesTheFile) {
  Loaded();

  EXPECT_EQ(Offer(), (Slots{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(system->maxID, 3);
  EXPECT_TRUE(system->completedTaskIDs.empty());
  EXPECT_EQ(File(), R"({"completedTaskIDs":[],"activeTaskIDs":[1,2,3],"maxID":3})");
  EXPECT_EQ(BoardIDs(), (std::vector<int>{1, 2, 3}));
  // Each of the three tasks is announced separately, although the file is written only once.
  EXPECT_EQ(tasksAdded, 3);
  EXPECT_TRUE(log.HasInfo("Task ID: 1") && log.HasInfo("Task ID: 2") && log.HasInfo("Task ID: 3"));
  // A file that is not there yet is the normal first start, not a fault, so nothing is warned
  // about.
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_TRUE(services.calls.empty()) << "a fresh game reports nothing";
  // One flag per requirement: these tasks ask for a single crystal, so each starts with one false.
  for (const ActiveTask& task : board->tasks) EXPECT_EQ(task.fulfilledReqs, std::vector<bool>{false});
}

TEST_F(MergeTaskSystemTest, TheBoardIsRebuiltOnItsFirstFrameAndAfterEveryChange) {
  Build();
  EXPECT_EQ(board->rebuilds, 1) << "first frame, with nothing on offer yet";
  system->LoadSystem();
  // One rebuild from the first frame plus one for each of the three tasks added makes 4.
  EXPECT_EQ(board->rebuilds, 4);
  Complete(0);
  EXPECT_EQ(board->rebuilds, 6) << "once for the removal, once for the next task";
}

TEST_F(MergeTaskSystemTest, CompletingSlotOneOffersTaskFourInItsPlace) {
  Loaded();
  std::vector<Slots> offerWhenRaised;
  // Takes a copy of the offer inside the event, because by the time Complete returns the slot has
  // been refilled.
  system->taskCompletedEvent.Subscribe([&](const ActiveTask&) { offerWhenRaised.push_back(Offer()); });

  Complete(1);

  EXPECT_EQ(completed, (Slots{{1, 2}}));
  ASSERT_EQ(offerWhenRaised.size(), 1u);
  EXPECT_EQ(offerWhenRaised[0], (Slots{{0, 1}, {1, 2}, {2, 3}})) << "the task is still on offer when announced";
  EXPECT_EQ(system->completedTaskIDs, std::vector<int>{2});
  EXPECT_EQ(Offer(), (Slots{{0, 1}, {1, 4}, {2, 3}}));
  EXPECT_EQ(system->maxID, 4);
  // Active IDs are saved in slot order, not sorted: task 4 took slot 1 and so stands between 1 and
  // 3.
  EXPECT_EQ(File(), R"({"completedTaskIDs":[2],"activeTaskIDs":[1,4,3],"maxID":4})");
  EXPECT_EQ(BoardIDs(), (std::vector<int>{1, 4, 3}));
  EXPECT_TRUE(log.HasInfo("1 Task Completed"));

  EXPECT_EQ(services.calls, (std::vector<std::string>{"attribution:first1", "analytics:ProgressionEvent"}));
  ASSERT_EQ(services.events.size(), 1u);
  EXPECT_EQ(services.events[0].parameters.size(), 13u);
  // progression_3 is the number of completions so far, here 1, and not the ID of the completed
  // task, which is 2.
  EXPECT_EQ(services.events[0].Extras(),
            (std::vector<AnalyticsParameter>{
                {"progression_1", "Merge"}, {"progression_2", "Quest1"}, {"progression_3", 1}}));
}

TEST_F(MergeTaskSystemTest, WhenTheCatalogueRunsOutFewerTasksStayOnOffer) {
  Loaded(4);
  Complete(0);  // task 1; task 4, the last, takes slot 0
  EXPECT_EQ(Offer(), (Slots{{0, 4}, {1, 2}, {2, 3}}));
  EXPECT_EQ(system->maxID, 4);

  log.Clear();
  Complete(0);  // task 4
  // maxID moves on even though task 5 does not exist. The failed lookup costs one warning, and
  // slot 0 stays empty.
  EXPECT_EQ(system->maxID, 5);
  EXPECT_EQ(Offer(), (Slots{{1, 2}, {2, 3}}));
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"5 Key Does Not Exist"});

  log.Clear();
  Complete(1);  // task 2
  // The next attempt looks up 5 again instead of moving to 6, so maxID cannot run away however
  // many tasks are completed at the end.
  EXPECT_EQ(system->maxID, 5) << "maxID stops one past the catalogue";
  EXPECT_EQ(Offer(), (Slots{{2, 3}}));
  EXPECT_EQ(BoardIDs(), std::vector<int>{3});
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"5 Key Does Not Exist"});
  // Completed IDs stand in the order they were completed: 1, then 4, then 2.
  EXPECT_EQ(File(), R"({"completedTaskIDs":[1,4,2],"activeTaskIDs":[3],"maxID":5})");
}

TEST_F(MergeTaskSystemTest, MilestonesGoOutAtTheFirstNinthAndNineteenthCompletionOnly) {
  // Twenty completions need tasks up to ID 23, the first three plus one refill each, so a
  // catalogue of 30 never runs out here.
  Loaded(30);
  std::vector<std::pair<int, std::string>> milestoneAt;  // completion count, token
  for (int count = 1; count <= 20; ++count) {
    // Tokens that appear after this mark belong to the current completion, which ties each
    // milestone to its exact count.
    const size_t before = services.tokens.size();
    Complete(0);
    for (size_t i = before; i < services.tokens.size(); ++i) milestoneAt.emplace_back(count, services.tokens[i]);
  }
  EXPECT_EQ(milestoneAt, (std::vector<std::pair<int, std::string>>{{1, "first1"}, {9, "ninth9"}, {19, "ninet19"}}));
  EXPECT_EQ(services.events.size(), 20u) << "every completion sends its progress event";
  EXPECT_EQ(services.events.back().Extras()[2], AnalyticsParameter("progression_3", 20));
}

TEST_F(MergeTaskSystemTest, LoadedCompletionsCountTowardTheMilestones) {
  // Eight completions come from the file, so the next one is the ninth and must send that
  // milestone without the first one being sent again.
  h.storage.WriteAll(kFile, R"({"completedTaskIDs":[1,2,3,4,5,6,7,8],"activeTaskIDs":[9,10,11],"maxID":11})");
  Loaded(20);
  EXPECT_TRUE(services.calls.empty()) << "replays report nothing";

  // Slot 2 holds task 11, yet progression_3 is 9: the count decides, not the ID.
  Complete(2);
  EXPECT_EQ(services.tokens, std::vector<std::string>{"ninth9"});
  EXPECT_EQ(services.events.at(0).Extras(),
            (std::vector<AnalyticsParameter>{
                {"progression_1", "Merge"}, {"progression_2", "Quest2"}, {"progression_3", 9}}));
}

TEST_F(MergeTaskSystemTest, LoadingReplaysEveryCompletedTaskWithSlotKeyFiveBeforeOfferingAny) {
  // The completed IDs are deliberately out of order, so a replay that sorted them would show.
  const std::string saved = R"({"completedTaskIDs":[3,1,2],"activeTaskIDs":[4,5,6],"maxID":6})";
  h.storage.WriteAll(kFile, saved);
  Build();
  // The coordinator's part: collect each replayed reward and recompute the stats.
  std::vector<std::shared_ptr<const RewardSO>> activeRewards;
  CharacterStatsCalculation stats;
  int rewardsAdded = 0;
  std::vector<int> offeredWhenReplayed;
  system->taskCompletedEvent.Subscribe([&](const ActiveTask& task) {
    // The size of the offer during each replay; zeros prove that all replays come before the first
    // task is offered.
    offeredWhenReplayed.push_back(static_cast<int>(system->GetActiveTasks().size()));
    activeRewards.push_back(task.taskSO->GetReward());
    ++rewardsAdded;
    // Recomputed from the whole list every time, starting from 100: 103 after task 3, 104 after
    // task 1 and 106 after task 2.
    stats.CalculateStats(CharacterStats{.maxHealth = 100}, activeRewards);
  });

  int writes = 0;
  // Counts the writes and still returns true, so the hook itself never holds a save back.
  h.storage.SetBeforeReplaceHook([&](const std::filesystem::path&) { return ++writes > 0; });
  system->LoadSystem();

  EXPECT_EQ(writes, 0) << "loading does not save";
  // Replays carry slot key 5 rather than a slot from the offer, and follow the order in the file.
  EXPECT_EQ(completed, (Slots{{5, 3}, {5, 1}, {5, 2}}));
  EXPECT_EQ(offeredWhenReplayed, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rewardsAdded, 3);
  EXPECT_FLOAT_EQ(stats.GetModifiedStats()->maxHealth, 106) << "every reward is counted again";
  EXPECT_EQ(system->completedTaskIDs, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(system->maxID, 6);
  EXPECT_EQ(Offer(), (Slots{{0, 4}, {1, 5}, {2, 6}}));
  EXPECT_EQ(File(), saved);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(MergeTaskSystemTest, IDsTheCatalogueNoLongerHasAreKeptWhenCompletedAndDroppedWhenActive) {
  // With a catalogue of four, 99 and 98 are unknown. The completed one stays on record; the active
  // one cannot be shown and is dropped.
  h.storage.WriteAll(kFile, R"({"completedTaskIDs":[1,99],"activeTaskIDs":[2,98,3],"maxID":3})");
  Loaded(4);

  EXPECT_EQ(completed, (Slots{{5, 1}})) << "no reward for the missing task";
  EXPECT_EQ(system->completedTaskIDs, (std::vector<int>{1, 99}));
  // Task 2 takes slot 0 and task 3 slot 1, since the dropped 98 uses up no key. Raising maxID from
  // 3 to 4 then brings task 4 into slot 2.
  EXPECT_EQ(Offer(), (Slots{{0, 2}, {1, 3}, {2, 4}})) << "slot keys are given out afresh; task 4 fills the gap";
  EXPECT_TRUE(log.HasWarning("99 Key Does Not Exist"));
  EXPECT_TRUE(log.HasWarning("98 Key Does Not Exist"));

  Complete(0);
  // Task 5 does not exist, so slot 0 stays empty and maxID ends at 5. The unknown 99 survives
  // being saved again.
  EXPECT_EQ(File(), R"({"completedTaskIDs":[1,99,2],"activeTaskIDs":[3,4],"maxID":5})");
}

TEST_F(MergeTaskSystemTest, TheFileIsWrittenOnceForAFreshGameAndOnceForEachCompletion) {
  // Each write is whole, so a crash leaves either the file before or the file after.
  int writes = 0;
  h.storage.SetBeforeReplaceHook([&](const std::filesystem::path& temporary) {
    // rfind with position 0 tests whether the name starts with the prefix, so only temporary files
    // for this save are counted. Returning true lets the replacement go ahead.
    writes += temporary.filename().string().rfind(".MergeSystem.data.", 0) == 0;
    return true;
  });
  Loaded();
  // Adding the first three tasks must not save after each one: that would leave a partly filled
  // offer on disk if the game stopped in between.
  EXPECT_EQ(writes, 1);
  Complete(1);
  EXPECT_EQ(writes, 2) << "the completion with the next task";
  EXPECT_EQ(File(), R"({"completedTaskIDs":[2],"activeTaskIDs":[1,4,3],"maxID":4})");
}

// One saved file with the catalogue size to load it against, then the expected offer, maxID and
// complete list of warnings. An empty list means that loading must be silent.
struct RefillCase {
  const char* file;
  int catalogue;
  std::vector<std::pair<int, int>> offer;
  int maxID;
  std::vector<std::string> warnings;
};

struct LoadedOfferTest : MergeTaskSystemTest, ::testing::WithParamInterface<RefillCase> {};

// The repaired offer holds each task once and no completed one. Gaps are filled with the IDs after
// maxID until three are on offer or the catalogue ends.
TEST_P(LoadedOfferTest, HoldsNoTaskTwiceNorACompletedOneAndIsFilledUpToThreeFromMaxID) {
  h.storage.WriteAll(kFile, GetParam().file);
  Loaded(GetParam().catalogue);
  EXPECT_EQ(Offer(), GetParam().offer);
  EXPECT_EQ(system->maxID, GetParam().maxID);
  EXPECT_EQ(log.Warnings(), GetParam().warnings);
  EXPECT_EQ(completed.size(), system->completedTaskIDs.size()) << "each completed task is replayed once";
}

// In the third row task 1 is dropped as completed and the second 2 as a repeat, leaving 2 and 3 in
// slots 0 and 1; maxID then goes from 3 to 4 to fill slot 2. In the last two rows the catalogue is
// used up, so maxID stays as saved and no warning is given, unlike a completion that fails to find
// a next task.
INSTANTIATE_TEST_SUITE_P(
    MergeSystemData, LoadedOfferTest,
    ::testing::Values(
        // A crash between the saves of a completion and of the next offer, in older versions.
        RefillCase{R"({"completedTaskIDs":[2],"activeTaskIDs":[1,3],"maxID":3})", 10, {{0, 1}, {1, 3}, {2, 4}}, 4, {}},
        // A crash inside an older first-time setup, after the first of its three saves.
        RefillCase{R"({"completedTaskIDs":[],"activeTaskIDs":[1],"maxID":1})", 10, {{0, 1}, {1, 2}, {2, 3}}, 3, {}},
        RefillCase{R"({"completedTaskIDs":[1],"activeTaskIDs":[1,2,2,3],"maxID":3})", 10,
                   {{0, 2}, {1, 3}, {2, 4}}, 4,
                   {"Task 1 is already completed; it is not offered again", "Task 2 is on offer twice; it is offered once"}},
        // Past the end of the catalogue nothing is left to fill with, and that is no fault.
        RefillCase{R"({"completedTaskIDs":[1,2,3],"activeTaskIDs":[4],"maxID":4})", 4, {{0, 4}}, 4, {}},
        RefillCase{R"({"completedTaskIDs":[1,2,3,4],"activeTaskIDs":[],"maxID":5})", 4, {}, 5, {}}));

// The pair is the text of the file and the problem that the warning must name in brackets.
struct UnreadableTaskFileTest : MergeTaskSystemTest,
                                ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(UnreadableTaskFileTest, IsKeptAsideAndAFreshGameStarts) {
  const auto& [text, problem] = GetParam();
  h.storage.WriteAll(kFile, text);
  Loaded();

  // The text is kept unchanged under the new name, so the player's progress is not lost when the
  // fresh game is saved over the original file.
  EXPECT_EQ(h.storage.ReadAll("MergeSystem.data.corrupt"), text);
  EXPECT_TRUE(log.HasWarning("MergeSystem.data could not be read (" + problem +
                             "); it was kept as MergeSystem.data.corrupt and a fresh one is started"))
      << ::testing::PrintToString(log.Warnings());
  EXPECT_EQ(File(), R"({"completedTaskIDs":[],"activeTaskIDs":[1,2,3],"maxID":3})");
  EXPECT_EQ(Offer(), (Slots{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_TRUE(completed.empty());
}

// The rows go from text that does not parse, through JSON of the wrong shape, to single fields of
// the wrong type. For a field the problem gives its path, so activeTaskIDs/0 is the first entry of
// that list.
INSTANTIATE_TEST_SUITE_P(
    MergeSystemData, UnreadableTaskFileTest,
    ::testing::Values(std::pair<std::string, std::string>{"", "not valid JSON"},
                      std::pair<std::string, std::string>{"{\"completedTaskIDs\":[1,", "not valid JSON"},
                      std::pair<std::string, std::string>{"[1,2,3]", "not a JSON object"},
                      std::pair<std::string, std::string>{R"({"completedTaskIDs":"none","activeTaskIDs":[1],"maxID":1})",
                                                          "completedTaskIDs/not an array"},
                      std::pair<std::string, std::string>{R"({"completedTaskIDs":[],"activeTaskIDs":[1.5],"maxID":1})",
                                                          "activeTaskIDs/0/not a whole number"},
                      std::pair<std::string, std::string>{R"({"completedTaskIDs":[],"activeTaskIDs":[],"maxID":null})",
                                                          "maxID/not a whole number"},
                      // Loaded as a record, it would offer no task ever again.
                      std::pair<std::string, std::string>{"{}", "none of the record's fields"}));

TEST_F(MergeTaskSystemTest, AnUnreadableFileGivesWayToItsPreviousGeneration) {
  // The two generations differ on purpose: only the previous one has task 1 completed and task 4
  // in slot 0, so the result shows which file was loaded.
  h.storage.WriteAll("MergeSystem.data.previous", R"({"completedTaskIDs":[1],"activeTaskIDs":[4,2,3],"maxID":4})");
  h.storage.WriteAll(kFile, "{\"completedTaskIDs\":");
  Loaded();
  EXPECT_TRUE(log.HasWarning("MergeSystem.data could not be read (not valid JSON); it was kept as "
                             "MergeSystem.data.corrupt and MergeSystem.data.previous was loaded instead"));
  EXPECT_EQ(completed, (Slots{{5, 1}}));
  EXPECT_EQ(Offer(), (Slots{{0, 4}, {1, 2}, {2, 3}}));
}

TEST_F(MergeTaskSystemTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
  h.storage.WriteAll(kFile, "{broken");
  // A directory with something in it occupies the name, so the unreadable file cannot be moved
  // there.
  std::filesystem::create_directories(h.storage.PathOf("MergeSystem.data.corrupt") / "in-the-way");
  Loaded();
  EXPECT_TRUE(log.HasWarning("MergeSystem.data could not be read (not valid JSON) nor kept aside, so it is not "
                             "written this session; a fresh one is started"));
  Complete(0);
  // With no copy kept, the file on disk is the only trace of the old progress, so even a
  // completion must leave it as it is.
  EXPECT_EQ(File(), "{broken");
  EXPECT_EQ(Offer(), (Slots{{0, 4}, {1, 2}, {2, 3}})) << "the game goes on, unsaved";
}

TEST_F(MergeTaskSystemTest, ARequestFromTheBoardAsksTheCoordinatorToTakeTheItems) {
  Loaded();
  std::vector<std::pair<int, int>> fulfil;
  system->TaskCompleteFulfillEvent.Subscribe(
      [&](const ActiveTask& task) { fulfil.emplace_back(task.taskID, task.taskSO->ID); });

  // The request carries a slot key, and the system passes on the whole task found there. Nothing
  // is completed yet, as the coordinator first has to collect the items.
  board->TaskCompleteRequestEvent.Raise(2);
  EXPECT_EQ(fulfil, (Slots{{2, 3}}));
  EXPECT_TRUE(completed.empty()) << "completion waits for the animation";

  // Slot 7 is empty, so the request ends in a warning and the coordinator is not asked for
  // anything.
  board->TaskCompleteRequestEvent.Raise(7);
  EXPECT_EQ(fulfil.size(), 1u);
  EXPECT_TRUE(log.HasWarning("Task ID Not Found in Dictionary"));

  // The system hands the items straight to the board under the same slot key and does not record
  // the task itself.
  system->CompleteTaskWithItems(2, {nullptr, nullptr});
  EXPECT_EQ(board->completions, (std::vector<std::pair<int, size_t>>{{2, 2}})) << "the items fly on the board";
  EXPECT_TRUE(completed.empty());

  // Only this event, which the board raises when the items have landed, completes the task and
  // refills its slot with task 4.
  board->TaskCompletedEvent.Raise(2);
  EXPECT_EQ(completed, (Slots{{2, 3}}));
  EXPECT_EQ(Offer(), (Slots{{0, 1}, {1, 2}, {2, 4}}));
}

// A variant replaces the completion; the board must reach the replacement.
class CountingTaskSystem : public MergeTaskSystem {
 public:
  std::vector<int> completions;
  // The base version is not called, so nothing is recorded and no next task is offered.
  void TaskCompletedHandler(int id) override { completions.push_back(id); }
};

TEST_F(MergeTaskSystemTest, TheBoardReachesAVariantsOwnCompletion) {
  CountingTaskSystem* variant = Build<CountingTaskSystem>();
  variant->LoadSystem();
  // The system's own subscription has to go through the virtual handler; bound to the base
  // version, it would bypass the variant.
  board->TaskCompletedEvent.Raise(1);
  EXPECT_EQ(variant->completions, std::vector<int>{1});
  // All three tasks are still on offer, which shows that the base completion did not run as well.
  EXPECT_EQ(variant->GetActiveTasks().size(), 3u);
}

TEST_F(MergeTaskSystemTest, FlagsAreWrittenOnlyForTasksOnOffer) {
  Loaded();
  system->SetTaskFulfilledReq(1, {true});
  EXPECT_EQ(system->GetActiveTasks().at(1).fulfilledReqs, std::vector<bool>{true});

  // Slots 0 to 2 are taken, so 3 is the first unknown key. The lookup must not insert an entry, or
  // a task without catalogue data would join the offer.
  system->SetTaskFulfilledReq(3, {true});
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Task ID Not Found in Dictionary"});
  EXPECT_EQ(system->GetActiveTasks().size(), 3u) << "no task appears for an unknown slot";
}

TEST_F(MergeTaskSystemTest, FailingOutsideServicesNeverStopACompletion) {
  Loaded();
  // Switched on only after loading, so the failures strike during the completion itself, which
  // must still record, refill and save.
  services.failing = true;
  Complete(0);
  EXPECT_EQ(system->completedTaskIDs, std::vector<int>{1});
  EXPECT_EQ(Offer(), (Slots{{0, 4}, {1, 2}, {2, 3}}));
  EXPECT_EQ(File(), R"({"completedTaskIDs":[1],"activeTaskIDs":[4,2,3],"maxID":4})");
}

TEST_F(MergeTaskSystemTest, EverySlotKeyFromZeroToAHundredAndOneCanHoldATask) {
  // Builds the list "1,2,...,103", one ID more than there are slot keys.
  std::string ids;
  for (int id = 1; id <= 103; ++id) {
    if (id > 1) ids += ',';
    ids += std::to_string(id);
  }
  h.storage.WriteAll(kFile, R"({"completedTaskIDs":[],"activeTaskIDs":[)" + ids + R"(],"maxID":103})");
  Loaded(103);

  // Keys 0 to 101 make 102 places, and task n sits in slot n - 1, so task 102 has key 101. Three
  // is the level the offer is filled up to, not a limit on what a file may hold.
  EXPECT_EQ(system->GetActiveTasks().size(), 102u);
  EXPECT_EQ(system->GetActiveTasks().at(101).taskSO->ID, 102);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"No Free Task Slot"}) << "task 103 has no slot left";
}

TEST_F(MergeTaskSystemTest, TheStateSnapshotListsTheOfferAndTheCompletedTasks) {
  Loaded();
  Complete(1);
  system->SetTaskFulfilledReq(0, {true});
  Json state = Json::object();
  // Adds its part to the object passed in, under "tasks". Comparing the dumped text also fixes the
  // order of the keys.
  system->ReportState(state);
  EXPECT_EQ(state.dump(),
            R"({"tasks":{"active":[{"slot":0,"id":1,"fulfilledReqs":[true]},)"
            R"({"slot":1,"id":4,"fulfilledReqs":[false]},{"slot":2,"id":3,"fulfilledReqs":[false]}],)"
            R"("completed":[2],"maxID":4}})");
}

TEST_F(MergeTaskSystemTest, WithoutABoardTheBookkeepingStillWorks) {
  {
    // Wired by hand instead of through Build, because taskBoard has to stay null. The fixture's
    // own subscriptions are therefore absent, and `completed` and `tasksAdded` stay empty here.
    Scene::BuildScope scope(h.scene());
    system = h.scene().CreateObject("TaskSystem")->AddComponent<MergeTaskSystem>();
    system->mergeDatabase = MakeCatalogue(5);
  }
  h.Step();
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Task Board Is Missing"});
  system->LoadSystem();
  Complete(0);
  // Offering, completing and refilling work on the system's own data; the board is only told about
  // the result.
  EXPECT_EQ(Offer(), (Slots{{0, 4}, {1, 2}, {2, 3}}));
}

}  // namespace
