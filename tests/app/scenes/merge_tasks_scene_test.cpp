// The task side of the main scene, built from the shipped content.
#include "app/scenes/merge_tasks_scene.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/scenes/main_scene.h"
#include "app/main_scene_harness.h"
#include "harness.h"
#include "merge/merge_board.h"
#include "platform/ui/event_system.h"
#include "platform/io/number_format.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "tasks/merge_task_board.h"
#include "tasks/merge_task_system.h"
#include "tasks/stat_field.h"
#include "tasks/stat_panel.h"
#include "ui/info_panel.h"
#include "ui/merge_view.h"
#include "ui/task_celebration.h"

namespace {

// Follows tasks from their cards on the merge screen through hand-in to the character's stats, the
// stat panel and the celebration. The inherited constructors let a test write a saved game into
// Storage before the scene is built. Expected stats come from the content, and expected texts
// mostly from the panel's own formatter, so the tests hold when the shipped numbers change. A
// hand-in takes time to play out, so the tests advance frames between pressing the button and
// reading the results.
struct TasksSceneHarness : MainSceneHarness {
  using MainSceneHarness::MainSceneHarness;
  Rect RectOf(const std::string& path) { return scene().Find(path)->GetComponent<RectTransform>()->WorldRect(); }
};

TEST(MergeTasksSceneTest, ThreeNamedCardsStandLeftToRightAboveTheBoard) {
  TasksSceneHarness h;
  const Rect firstTile = h.made.board->GetTileAt(0, 0)->GetComponent<RectTransform>()->WorldRect();
  // Holds the right edge of the card before. Starting at 0 also makes the first card keep clear of
  // the canvas edge.
  float lastRight = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "TaskCard_" + std::to_string(i);
    SCOPED_TRACE(name);
    ASSERT_NE(h.scene().Find(name), nullptr);
    const Rect card = h.RectOf(name);
    EXPECT_GT(card.x, lastRight) << "left to right, apart";
    // y grows downwards, so the card's lower edge has to be less than the top of the first row.
    EXPECT_LT(card.y + card.height, firstTile.y) << "above the board";
    EXPECT_GE(card.y, 0);
    lastRight = card.x + card.width;
    EXPECT_NE(h.scene().Find(name)->transform().Find("Complete"), nullptr);
  }
  // After the loop this is the right edge of the third card, so the whole row fits the width.
  EXPECT_LE(lastRight, ReferenceCanvas::kWidth);
}

TEST(MergeTasksSceneTest, ThePanelShowsTheBaseStatsFromTheContent) {
  TasksSceneHarness h;
  const CharacterStats& base = h.content.merge.board.baseStats;
  // A new game has no completed tasks, so no reward changes the base stats.
  EXPECT_EQ(*h.made.tasks.characterSetup->GetModifiedStats(), base);
  const std::string health = h.scene().Find("StatPanel/Health/Value")->GetComponent<Text>()->text;
  EXPECT_EQ(health, StatPanel::FormatStat(StatKind::Health, base.maxHealth));
  const std::string speed = h.scene().Find("StatPanel/AttackSpeed/Value")->GetComponent<Text>()->text;
  EXPECT_EQ(speed, StatPanel::FormatStat(StatKind::AttackSpeed, base.attackSpeed));
}

TEST(MergeTasksSceneTest, TheFirstFrameOfASavedGameShowsTheReplayedStatsWithoutABounce) {
  // Tasks 1, 2 and 4 add health, melee damage and blaster damage: the stats that bounce.
  TasksSceneHarness h([](Storage& storage) {
    EXPECT_TRUE(storage.WriteAll(MergeTaskSystem::saveFileName,
                                 R"({"completedTaskIDs":[1,2,4],"activeTaskIDs":[3,5,6],"maxID":6})"));
  });
  const CharacterStats& shown = *h.made.tasks.characterSetup->GetModifiedStats();
  const CharacterStats& base = h.content.merge.board.baseStats;
  // These three make sure the replay changed something; with the base values still in place, the
  // field checks below would prove nothing.
  ASSERT_GT(shown.maxHealth, base.maxHealth);
  ASSERT_GT(shown.meleeDamage, base.meleeDamage);
  ASSERT_GT(shown.blasterDamage, base.blasterDamage);
  const StatPanel& panel = *h.made.tasks.statPanel;
  // The five fields that rewards can change; movement speed is kept apart in `movementSpeedField`
  // and checked at the end.
  ASSERT_EQ(panel.statFields.size(), 5u);
  for (const Ref<StatField>& ref : panel.statFields) {
    StatField* field = ref.Get();
    SCOPED_TRACE(field->statName);
    // The field's name decides which stat it is compared with, so it has to parse; the result is
    // used unchecked.
    const StatKind kind = *ParseStatKind(field->statName);
    EXPECT_EQ(field->textField->text, StatPanel::FormatStat(kind, shown.Field(kind)));
    // The value came from the save and not from a reward just earned, so nothing may be bouncing.
    EXPECT_FALSE(field->bounceFeedback->IsPlaying());
  }
  // No reward changes it, so it shows as the character starts.
  EXPECT_EQ(panel.movementSpeedField->textField->text, NumberFormat::Format(base.movementSpeed, "F1"));
}

TEST(MergeTasksSceneTest, TappingAStatNamesItForAMoment) {
  TasksSceneHarness h;
  const StatPanel& panel = *h.made.tasks.statPanel;
  GameObject& tip = *panel.nameTip;
  EXPECT_FALSE(tip.activeSelf());
  struct Case {
    const char* field;
    std::string name;
  };
  const Case cases[] = {{"StatPanel/MeleeDamage", "Melee damage"}, {"StatPanel/MovementSpeed", "Movement speed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const StatField& field = *h.scene().Find(c.field)->GetComponent<StatField>();
    // The second case taps only two frames after the first, and both share one tip, so its text
    // has to be replaced and not just shown.
    h.Tap(*CentreOfNamedObject(h.scene(), c.field));
    h.Step(2);
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_EQ(panel.nameTipLabel->text, c.name + ": " + field.textField->text);
  }
  // Waits for the panel's own display time plus a tenth of a second, so the test follows when that
  // time is changed.
  h.StepSeconds(panel.nameTipSeconds + 0.1);
  EXPECT_FALSE(tip.activeSelf()) << "the tip goes by itself";
}

TEST(MergeTasksSceneTest, TappingARequiredItemTellsWhereItComesFrom) {
  TasksSceneHarness h;
  const ActiveTask first = h.made.tasks.taskSystem->GetActiveTasks().at(0);
  const MergeItemBase& wanted = *first.taskSO->GetRequirements().requiredItems.at(0);
  InfoPanel& panel = *h.made.mergeView->infoPanel;
  h.Tap(*CentreOfNamedObject(h.scene(), "TaskCard_0/ReqItems/ReqItem"));
  h.Step(2);
  EXPECT_EQ(panel.primaryDescrLabel->text, wanted.primaryDescrText);
  // With position 0, `rfind` can match only at the very start, so this tests that the text begins
  // with "Made by ".
  EXPECT_EQ(panel.secondaryDescrLabel->text.rfind("Made by ", 0), 0u) << panel.secondaryDescrLabel->text;
  EXPECT_NE(panel.levelLabel->text.find(" · Level " + std::to_string(wanted.level)), std::string::npos);
}

TEST(MergeTasksSceneTest, NoStatOrRewardIconIsAlsoAnItemsPicture) {
  TasksSceneHarness h;
  // Collects the icon of every level in every chain, so a clash with an item of any level is
  // found.
  std::set<std::string> itemIcons;
  for (const MergeItemUnit& chain : h.content.merge.itemDatabase.unitList)
    for (const auto& entry : chain.list) itemIcons.insert(entry->icon);
  std::vector<std::string> shown;
  for (const auto& task : h.content.merge.taskDatabase.unitList)
    if (task->GetReward()) shown.push_back(task->GetReward()->GetIcon());
  for (StatField* field : h.scene().FindObjectsOfType<StatField>()) shown.push_back(field->icon->sprite.glyph);
  // Guards against a loop over too little: the panel's five fields and movement speed make six, so
  // a seventh entry has to come from a reward.
  ASSERT_GT(shown.size(), 6u);
  for (const std::string& icon : shown) EXPECT_FALSE(itemIcons.contains(icon)) << icon;
}

// Puts what the first task wants onto free open tiles and presses its card's button;
// returns the task.
ActiveTask HandInTheFirstTask(TasksSceneHarness& h) {
  MergeBoard& board = *h.made.board;
  // Copied before the hand-in, because the active list changes once the task completes and the
  // caller still needs its ID and reward.
  const ActiveTask first = h.made.tasks.taskSystem->GetActiveTasks().at(0);
  for (const auto& wanted : first.taskSO->GetRequirements().requiredItems) {
    // Asked again for each required item, since the tile found before is now taken.
    Tile* tile = board.GetFirstEmptyTile();
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // here and the `if` keeps the null tile from being used.
    EXPECT_NE(tile, nullptr);
    if (tile) board.AddItem(tile->GetRow(), tile->GetCol(), wanted->mergeItemName, wanted->level, false);
  }
  // The order matters: the board's item list is refreshed first, then the system matches the tasks
  // against it, which makes the card ready for its button.
  board.UpdateItemsInBoard();
  h.made.tasks.mergeSystem->UpdateSystem();

  // Looked up only after the update, and tested before the tap, so a card that is not ready fails
  // here and does not crash the test.
  const std::optional<Vec2> button = CentreOfNamedObject(h.scene(), "TaskCard_0/Complete");
  EXPECT_TRUE(button) << "the first card is ready";
  if (button) h.Tap(*button);
  // The task is not completed yet at this point: its items still have to fly in, so callers must
  // step before they read results.
  return first;
}

TEST(MergeTasksSceneTest, ATaskHandedInThroughItsButtonPaysItsRewardIntoTheStats) {
  TasksSceneHarness h;
  MergeTaskSystem& tasks = *h.made.tasks.taskSystem;
  const ActiveTask first = HandInTheFirstTask(h);
  h.StepSeconds(1.5);  // the items fly in, then the reward's icon flies to its stat

  EXPECT_EQ(tasks.completedTaskIDs, (std::vector<int>{first.taskSO->ID}));
  // Works out the expected stats separately, from the base and this single reward, so a reward
  // paid twice or not at all would show.
  CharacterStatsCalculation expected;
  const CharacterStats& shown = *h.made.tasks.characterSetup->GetModifiedStats();
  EXPECT_EQ(shown, *expected.CalculateStats(h.content.merge.board.baseStats, {first.taskSO->GetReward()}));
  // Without this, a reward that changes nothing would let the comparison above pass.
  EXPECT_NE(shown, h.content.merge.board.baseStats) << "the shipped first task pays a stat";
  EXPECT_EQ(h.scene().Find("StatPanel/Health/Value")->GetComponent<Text>()->text,
            StatPanel::FormatStat(StatKind::Health, shown.maxHealth));
}

TEST(MergeTasksSceneTest, ACompletedTaskShowsACheckAndItsRewardFliesToItsStat) {
  TasksSceneHarness h;
  const TaskCelebration* celebration = h.scene().FindObjectOfType<TaskCelebration>();
  ASSERT_NE(celebration, nullptr);
  // Both objects are picked up before the hand-in, while hidden, so that their later changes can
  // be watched through the same pointers.
  GameObject* check = celebration->checkMark.Get();
  GameObject* reward = &celebration->rewardFlight->gameObject();
  // Read before the hand-in, so that it is the place where the finished card stood.
  const Rect card = h.RectOf("TaskCard_0");
  const ActiveTask first = HandInTheFirstTask(h);
  EXPECT_FALSE(check->activeSelf()) << "not while its items fly in";

  MergeTaskSystem& tasks = *h.made.tasks.taskSystem;
  // Steps one frame at a time and stops on the frame in which the task completes, so the times
  // below count from there. After 120 frames it gives up, and the next check fails.
  for (int frame = 0; frame < 120 && tasks.completedTaskIDs.empty(); ++frame) h.Step();
  ASSERT_EQ(tasks.completedTaskIDs, (std::vector<int>{first.taskSO->ID}));
  EXPECT_TRUE(check->activeSelf());
  EXPECT_LT((check->transform().position().XY() - card.Centre()).Length(), 1) << "over its card";
  ASSERT_TRUE(reward->activeSelf());
  EXPECT_EQ(reward->GetComponent<Image>()->sprite.glyph, first.taskSO->GetReward()->GetIcon());

  // The shipped first task pays health; the field waits for the icon.
  StatField* health = h.scene().Find("StatPanel/Health")->GetComponent<StatField>();
  const CharacterStats& base = h.content.merge.board.baseStats;
  const CharacterStats& now = *h.made.tasks.characterSetup->GetModifiedStats();
  // The stats themselves have already gone up here; only the panel's field holds back the new
  // value.
  ASSERT_GT(now.maxHealth, base.maxHealth);
  h.StepSeconds(0.5);
  EXPECT_TRUE(reward->activeSelf());
  EXPECT_EQ(health->GetValue(), StatPanel::FormatStat(StatKind::Health, base.maxHealth)) << "while the icon flies";
  // Clears the feedback in mid-flight, so that a bounce seen after the landing can only have
  // started there.
  health->bounceFeedback->Reset();
  h.StepSeconds(0.5);
  EXPECT_FALSE(reward->activeSelf()) << "the icon has landed";
  // The icon is hidden by now but keeps its last position, which must be the centre of the health
  // field.
  EXPECT_LT((reward->transform().position().XY() - h.RectOf("StatPanel/Health").Centre()).Length(), 1);
  EXPECT_EQ(health->GetValue(), StatPanel::FormatStat(StatKind::Health, now.maxHealth)) << "it ticks as it lands";
  EXPECT_TRUE(health->bounceFeedback->IsPlaying());
  h.StepSeconds(1);
  EXPECT_FALSE(check->activeSelf()) << "and the check mark goes";
}

TEST(MergeTasksSceneTest, TasksReplayedFromTheSaveAreNotCelebrated) {
  TasksSceneHarness h([](Storage& storage) {
    EXPECT_TRUE(storage.WriteAll(MergeTaskSystem::saveFileName,
                                 R"({"completedTaskIDs":[1,2,4],"activeTaskIDs":[3,5,6],"maxID":6})"));
  });
  // Runs a frame, so that a celebration started by the replay would have had time to show.
  h.Step();
  const TaskCelebration* celebration = h.scene().FindObjectOfType<TaskCelebration>();
  ASSERT_NE(celebration, nullptr);
  EXPECT_FALSE(celebration->IsCheckShown());
  EXPECT_FALSE(celebration->rewardFlight->IsFlying());
}

TEST(MergeTasksSceneTest, TheStateSnapshotHasTheModifiedStats) {
  TempDir dir;
  const auto data = dir.path / "data", state = dir.path / "state.json";
  const std::string command = std::string(MERGE_ARENA_BINARY) + " --headless --start-scene Main --frames 5 --data-dir " + data.string() +
                              " --state-out " + state.string() + " 2>/dev/null >/dev/null";
  // `std::system` returns a wait status and not the exit code, so it needs the macros below: on
  // Linux an exit code of 1 arrives as 256.
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);

  std::ifstream in(state);
  const Json j = Json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  // The data folder is new, so no task is completed: the snapshot must show the plain base stats
  // and an empty reward list.
  const CharacterStats base = ShippedContent().merge.board.baseStats;
  EXPECT_EQ(j["stats"]["maxHealth"], base.maxHealth);
  EXPECT_EQ(j["stats"]["movementSpeed"], base.movementSpeed);
  EXPECT_EQ(j["stats"]["attackSpeed"], base.attackSpeed);
  EXPECT_EQ(j["rewards"], Json::array());
  // One active task for each of the three cards.
  EXPECT_EQ(j["tasks"]["active"].size(), 3u);
}

}  // namespace
