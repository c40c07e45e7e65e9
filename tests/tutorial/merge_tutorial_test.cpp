// The merge tutorial played in its own scene over the shipped content: each phase lets
// through only the action it teaches, the chain runs forward to the home button, and the
// player's own board and task files are never touched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/energy_manager.h"
#include "merge/idle_merge_hint.h"
#include "merge/item_stack.h"
#include "merge/merge_target_light.h"
#include "platform/ui/text.h"
#include "tasks/merge_system.h"
#include "tutorial/merge_task_system_tutorial.h"
#include "tutorial_harness.h"
#include "ui/info_panel.h"

namespace {

// The shipped tutorial with a few more items, so that the wrong moves each phase must
// refuse are there to try: a second generator (4, 0), a column-2 crystal (4, 2), a
// level-1 crystal on the half-locked (2, 3), a level-2 crystal on the open (4, 1).
const GameContent& ContentWithDecoys() {
  // Static because TutorialHarness keeps only a reference to its content and reads it again on
  // every Reload. A temporary would be gone by then.
  static const GameContent content = [] {
    // The decoys go into a copy, so tests that use the shipped content directly don't see them.
    GameContent copy = ShippedContent();
    std::vector<ItemToAddToBoard>& items = copy.mergeTutorial.board.boardItems;
    items.push_back({4, 0, "CrystalGenerator", 1});
    items.push_back({4, 2, "Crystal", 1});
    items.push_back({2, 3, "Crystal", 1});
    items.push_back({4, 1, "Crystal", 2});
    return copy;
  }();
  return content;
}

// An empty tile is described as an empty chain at level 0, so comparing it with an expected item
// fails cleanly instead of dereferencing null.
struct Held {
  std::string chain;
  int level = 0;
  friend bool operator==(const Held&, const Held&) = default;
};
Held Describe(const MergeItem* item) { return item ? Held{item->GetItemName(), item->GetItemLevel()} : Held{}; }

int ItemsOnBoard(TutorialHarness& h) {
  // The list is refreshed before it is counted, so the result reflects the moves just made.
  h.made.board->UpdateItemsInBoard();
  return static_cast<int>(h.made.board->itemsInBoard.size());
}

TEST(MergeTutorialTest, WholeChainEndsInTheMainScene) {
  TutorialHarness h;
  ASSERT_TRUE(h.PhaseIs<Phase0>());
  // Runs all eight chain steps. The home button is tapped separately because it belongs to the
  // last phase and leaves the scene.
  h.RunTo<Phase5>();
  h.TapOn("HomeButton");
  h.Step();

  EXPECT_NE(h.scene().Find(TutorialHarness::kMainMarker), nullptr);
  EXPECT_EQ(h.TutorialReports(), (std::vector<std::string>{"reward_taken", "first_generated", "recycled",
                                                           "second_generated", "merged", "unlocked",
                                                           "task_complete", "home_button"}));
  // Other log lines are filtered out, but order and repeats are kept, so a step logged twice or
  // out of turn fails the comparison.
  std::vector<std::string> lines;
  for (const std::string& line : h.log.Infos())
    for (const char* report : {"RewardTaken", "FirstGenerated", "Recycled", "SecondGenerated", "Merged", "Unlocked",
                               "TaskComplete", "HomeButton"})
      if (line == report) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"RewardTaken", "FirstGenerated", "Recycled", "SecondGenerated",
                                             "Merged", "Unlocked", "TaskComplete", "HomeButton"}));
  EXPECT_FALSE(h.storage.Exists("Board.data"));
  EXPECT_FALSE(h.storage.Exists("MergeSystem.data"));
}

TEST(MergeTutorialTest, Phase0WaitsForTheStack) {
  TutorialHarness h(ContentWithDecoys());
  // Energy and item count are taken before the taps, to show that the refused generator neither
  // spends nor produces.
  const int energy = h.made.energy->totalEnergy();
  const int items = ItemsOnBoard(h);
  // Two taps, since a generator's first tap may only select it and the second one generates. A
  // single tap could not show that generating is refused too.
  h.TapTile(4, 0);
  h.TapTile(4, 0);
  EXPECT_TRUE(h.PhaseIs<Phase0>());
  EXPECT_FALSE(h.ItemAt(4, 0)->IsSelected());
  EXPECT_EQ(h.made.energy->totalEnergy(), energy);
  EXPECT_EQ(ItemsOnBoard(h), items);
  EXPECT_TRUE(h.scene().Find("TutorialPhase0"));
  EXPECT_FALSE(h.scene().Find("MainMenuButton")) << "the only way out is the last phase's home button";

  h.TakeReward();
  EXPECT_TRUE(h.PhaseIs<Phase1>());
  // The reward lands on (3, 0), the tile that the later generator steps tap.
  EXPECT_EQ(Describe(h.ItemAt(3, 0)), (Held{"CrystalGenerator", 1}));
  EXPECT_TRUE(h.log.HasInfo("RewardTaken"));
  EXPECT_EQ(h.TutorialReports(), std::vector<std::string>{"reward_taken"});
  EXPECT_FALSE(h.scene().Find("TutorialPhase0"));
  EXPECT_TRUE(h.scene().Find("TutorialPhase1"));
}

TEST(MergeTutorialTest, GeneratorPhasesAskForOneTapOrTwo) {
  TutorialHarness h(ContentWithDecoys());
  h.RunTo<Phase1>();
  const int energy = h.made.energy->totalEnergy();
  const int items = ItemsOnBoard(h);

  h.TapTile(3, 1);  // the saber: only the generator can be selected now
  EXPECT_EQ(h.input().GetSelectedItem(), nullptr);
  h.TapTile(3, 0);
  EXPECT_TRUE(h.PhaseIs<Phase1>()) << "the first tap only selects";
  EXPECT_EQ(h.input().GetSelectedItem(), h.ItemAt(3, 0));
  EXPECT_TRUE(h.ItemAt(3, 0)->IsSelected());
  EXPECT_EQ(h.made.energy->totalEnergy(), energy);

  // The generator is already selected, so this tap generates: one energy less and one item more.
  // The half second lets the new item arrive before it is counted.
  h.TapTile(3, 0);
  h.StepSeconds(0.5);
  EXPECT_TRUE(h.PhaseIs<Phase1_0>());
  EXPECT_EQ(h.made.energy->totalEnergy(), energy - 1);
  EXPECT_EQ(ItemsOnBoard(h), items + 1);
  EXPECT_EQ(h.TutorialReports().back(), "first_generated");

  h.SelectSaber();
  h.Recycle();
  ASSERT_TRUE(h.PhaseIs<Phase1_2>());
  // Counted afresh because recycling the saber has just changed the number of items.
  const int beforeSecond = ItemsOnBoard(h);
  h.TapTile(3, 0);
  h.StepSeconds(0.5);
  EXPECT_TRUE(h.PhaseIs<Phase2>()) << "one tap is enough once the generator has been pressed while selected";
  EXPECT_EQ(ItemsOnBoard(h), beforeSecond + 1);
  EXPECT_EQ(h.TutorialReports().back(), "second_generated");
}

TEST(MergeTutorialTest, SaberSelectionAndRecycling) {
  TutorialHarness h(ContentWithDecoys());
  h.RunTo<Phase1_0>();
  EXPECT_TRUE(h.scene().Find("InfoPanel"));

  // Selecting the wrong item is allowed in this phase but does not move it on. Only the saber does
  // that.
  h.TapTile(3, 3);
  EXPECT_TRUE(h.PhaseIs<Phase1_0>());
  EXPECT_EQ(h.input().GetSelectedItem(), h.ItemAt(3, 3));
  EXPECT_FALSE(h.ItemAt(3, 3)->IsSelected()) << "a crystal becomes the selection, unmarked";

  // The pointer is taken before the tap, so the check below concerns the very item that stood
  // there.
  MergeItem* saber = h.ItemAt(3, 1);
  h.SelectSaber();
  ASSERT_TRUE(h.PhaseIs<Phase1_1>());
  EXPECT_TRUE(saber->IsSelected());
  EXPECT_TRUE(h.scene().Find("RecycleButton"));

  h.Recycle();
  h.Step();
  EXPECT_TRUE(h.PhaseIs<Phase1_2>());
  EXPECT_EQ(h.ItemAt(3, 1), nullptr);
  EXPECT_EQ(h.TutorialReports().back(), "recycled");
  EXPECT_FALSE(h.scene().Find("InfoPanel")) << "the panel is shown only in the recycle steps";
  // The search includes inactive objects, because the panel is hidden by now and Find no longer
  // returns it. Its text must be back to the default even while hidden.
  InfoPanel* panel = h.scene().FindObjectOfType<InfoPanel>(true);
  EXPECT_EQ(panel->primaryDescrLabel->text, InfoPanel::primaryDefaultText);
}

TEST(MergeTutorialTest, FirstDragTakesOnlyTheColumnThreeCrystalOntoAnOpenTwin) {
  TutorialHarness h(ContentWithDecoys());
  h.RunTo<Phase2>();

  // Chain and level match the target, so the refusal can only come from the phase's rule about the
  // dragged crystal's column.
  h.Drag(4, 2, 3, 4);  // a crystal of column 2
  EXPECT_TRUE(h.PhaseIs<Phase2>());
  EXPECT_EQ(Describe(h.ItemAt(4, 2)), (Held{"Crystal", 1}));
  EXPECT_EQ(Describe(h.ItemAt(3, 4)), (Held{"Crystal", 1}));

  // The right crystal this time, but the target tile is half-locked. That merge is the next
  // phase's lesson, so both tiles must stay as they were.
  h.Drag(3, 3, 2, 3);  // onto a matching crystal under frost
  EXPECT_TRUE(h.PhaseIs<Phase2>());
  EXPECT_EQ(Describe(h.ItemAt(3, 3)), (Held{"Crystal", 1}));
  EXPECT_TRUE(h.TileAt(2, 3)->IsTileHalfLocked());

  // Two level-1 crystals become one of level 2 on the target tile, the source tile empties, and
  // the result becomes the selection.
  h.MergeCrystals();
  EXPECT_TRUE(h.PhaseIs<Phase3>());
  EXPECT_EQ(h.ItemAt(3, 3), nullptr);
  EXPECT_EQ(Describe(h.ItemAt(3, 4)), (Held{"Crystal", 2}));
  EXPECT_EQ(h.input().GetSelectedItem(), h.ItemAt(3, 4));
  EXPECT_EQ(h.TutorialReports().back(), "merged");
}

TEST(MergeTutorialTest, SecondDragMergesOnlyOntoTheHalfLockedTwin) {
  TutorialHarness h(ContentWithDecoys());
  h.RunTo<Phase3>();

  // Both are level-2 crystals, so only the open target tile makes this drag wrong. Each must still
  // be in place afterwards.
  h.Drag(3, 4, 4, 1);  // onto an open level-2 crystal
  EXPECT_TRUE(h.PhaseIs<Phase3>());
  EXPECT_EQ(Describe(h.ItemAt(3, 4)), (Held{"Crystal", 2}));
  EXPECT_EQ(Describe(h.ItemAt(4, 1)), (Held{"Crystal", 2}));

  // The level-2 crystal joins its twin on (2, 4), giving level 3, and the merge opens that tile
  // fully.
  h.Unlock();
  EXPECT_TRUE(h.PhaseIs<Phase4>());
  EXPECT_EQ(Describe(h.ItemAt(2, 4)), (Held{"Crystal", 3}));
  EXPECT_FALSE(h.TileAt(2, 4)->IsTileHalfLocked());
  EXPECT_FALSE(h.TileAt(2, 4)->IsTileLocked());
  EXPECT_TRUE(h.TileAt(1, 4)->IsTileHalfLocked()) << "its locked neighbours half-open";
  EXPECT_EQ(h.TutorialReports().back(), "unlocked");
}

TEST(MergeTutorialTest, TaskCompletionRefillsEnergyAndStoresTheTutorialAsDone) {
  TutorialHarness h;
  h.RunTo<Phase4>();
  EnergyManager& energy = *h.made.energy;
  // Checked first, because a refill could not be seen if the energy were already at its maximum.
  ASSERT_LT(energy.totalEnergy(), energy.maxEnergy);
  EXPECT_EQ(h.settings.GetInt(MergeSystem::kMergeTutorialKey), 0);
  EXPECT_FALSE(h.scene().Find("HomeButton"));

  // The stored key must still be 0 before this step and 1 after it: only finishing the task marks
  // the tutorial as done.
  h.CompleteTask();
  EXPECT_TRUE(h.PhaseIs<Phase5>());
  EXPECT_EQ(energy.totalEnergy(), energy.maxEnergy);
  EXPECT_EQ(h.settings.GetInt(MergeSystem::kMergeTutorialKey), 1);
  EXPECT_TRUE(h.scene().Find("HomeButton"));
  EXPECT_TRUE(h.made.taskSystem->GetActiveTasks().empty()) << "no task follows the tutorial's";
  // The standard completion report goes out from the tutorial too.
  bool quest = false;
  // The standard report has three extras, so TutorialReports, which accepts exactly two, leaves it
  // out and it has to be searched for here. The size test comes first to keep the index valid.
  for (const RecordedEvent& event : h.services.events)
    quest = quest || (event.Extras().size() == 3 && event.Extras()[1] == AnalyticsParameter("progression_2", "Quest0"));
  EXPECT_TRUE(quest);
}

TEST(MergeTutorialTest, LeavingEarlyStartsOverWithTheBoardRebuilt) {
  TutorialHarness h;
  h.RunTo<Phase3>();
  // Phase3 lies past the reward, the recycling and the first merge, so the checks below cover each
  // of them being undone: generator back on the stack, saber and crystal back on their tiles.
  h.Reload();
  EXPECT_TRUE(h.PhaseIs<Phase0>());
  EXPECT_EQ(h.settings.GetInt(MergeSystem::kMergeTutorialKey), 0);
  EXPECT_EQ(Describe(h.ItemAt(3, 3)), (Held{"Crystal", 1}));
  EXPECT_EQ(Describe(h.ItemAt(3, 1)), (Held{"Saber", 1}));
  EXPECT_EQ(h.ItemAt(3, 0), nullptr);
  EXPECT_TRUE(h.TileAt(2, 4)->IsTileHalfLocked());
  EXPECT_EQ(Describe(h.made.board->itemStack->LookAtTop()), (Held{"CrystalGenerator", 1}));
}

// A phase's buttons stop reaching it once it has ended: the recycle button released again
// in the next phase neither restarts that phase nor reports twice.
TEST(MergeTutorialTest, EndedPhasesNoLongerListen) {
  TutorialHarness h;
  h.RunTo<Phase1_2>();
  // The events are raised directly rather than by tapping, so they fire whether or not the buttons
  // are visible at this point. Only a dropped subscription keeps the phase from reacting.
  h.made.input->recycleButton->onPointerUpEvent.Raise();
  h.made.board->itemStack->tapButton->onPointerUpEvent.Raise();
  EXPECT_TRUE(h.PhaseIs<Phase1_2>());
  EXPECT_EQ(h.TutorialReports(),
            (std::vector<std::string>{"reward_taken", "first_generated", "recycled"}));
}

TEST(MergeTutorialTest, FailingAnalyticsNeverStopsTheTutorial) {
  TutorialHarness h;
  h.services.failing = true;
  // RunTo asserts that the last phase is reached, so a phase that waited for its report to succeed
  // would fail here.
  h.RunTo<Phase5>();
  EXPECT_TRUE(h.log.HasInfo("TaskComplete"));
  EXPECT_EQ(h.settings.GetInt(MergeSystem::kMergeTutorialKey), 1);
}

}  // namespace

namespace {

TEST(MergeTutorialTest, NoIdleHintOrMergeLightShowsBesideThePointingHand) {
  TutorialHarness h;
  h.StepSeconds(8);
  // Inactive objects are searched as well, so the hint must be absent from the scene, not merely
  // hidden.
  EXPECT_EQ(h.scene().FindObjectOfType<IdleMergeHint>(true), nullptr);
  EXPECT_EQ(h.scene().FindObjectOfType<MergeTargetLight>(true), nullptr) << "its drag takes one merge alone";
  // The marks do exist on the tiles, so here each one is checked for being inactive.
  for (int r = 0; r < h.made.board->GetRowSize(); ++r)
    for (int c = 0; c < h.made.board->GetColSize(); ++c)
      EXPECT_FALSE(h.TileAt(r, c)->mergeMark->gameObject().activeSelf()) << r << " " << c;
}

}  // namespace
