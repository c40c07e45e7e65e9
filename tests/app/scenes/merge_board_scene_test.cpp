// The board side as the main scene builds it: the item stack says what it holds, and a
// tap on it that finds no room says so on screen.
#include "app/scenes/merge_board_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_scene_harness.h"
#include "merge/idle_merge_hint.h"
#include "merge/item_stack.h"
#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "tasks/merge_task_card.h"
#include "tasks/merge_task_req_item.h"
#include "ui/info_panel.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "ui/merge_view.h"

namespace {


// Puts the board and its item stack into a chosen state, acts on them by tap, drag or waiting, and
// reads what labels, panels, cards and merge marks then show. Helpers look for a tile by its
// condition or add a twin item, so most tests do not rely on fixed cells. Changes made straight
// through the board are followed by a frame, or by an explicit refresh of its item list, where the
// next check needs it.
void EmptyTheStack(ItemStack& stack) {
  // All the work is in the condition: `RemoveTop` has to give a false result once nothing is left,
  // which ends the loop.
  while (stack.RemoveTop()) {
  }
}

TEST(MergeBoardSceneTest, TheStackCountsItsItemsAndReadsAsEmptyWithNone) {
  MainSceneHarness h;
  ItemStack& stack = *h.made.stack;
  EmptyTheStack(stack);
  const GameObject* title = h.scene().Find("ItemStack/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->activeInHierarchy()) << "the box is named whatever it holds";

  struct Step {
    int push;  // items to add (negative: to take off)
    bool empty;
    const char* title;
  };
  // The steps build on one another: the count goes 0, 1, 3, 1, 0, and the title drops the number
  // again at zero.
  const Step steps[] = {{0, true, "Stack"}, {1, false, "Stack · 1"}, {2, false, "Stack · 3"},
                        {-2, false, "Stack · 1"}, {-1, true, "Stack"}};
  for (const Step& step : steps) {
    // Only one of the two loops runs for a step. With push = -2 the first ends at once, as 0 < -2
    // is false, and the second removes two items. No frame runs in between, so title and empty
    // state must change within the call itself.
    for (int i = 0; i < step.push; ++i) h.made.board->AddItemToStack("Crystal", 1, false);
    for (int i = 0; i < -step.push; ++i) stack.RemoveTop();
    SCOPED_TRACE(step.title);
    EXPECT_EQ(stack.emptyState->activeSelf(), step.empty);
    EXPECT_EQ(stack.titleLabel->text, step.title);
  }
}

TEST(MergeBoardSceneTest, TappingTheStackOnAFullBoardShowsThatTheBoardIsFull) {
  MainSceneHarness h;
  MergeBoard& board = *h.made.board;
  while (Tile* free = board.GetFirstEmptyTile()) board.AddItem(free->GetRow(), free->GetCol(), "Crystal", 1, false);
  // Emptied only once the board is full and then given a single item, so a count of 1 after the
  // tap means that the blocked item stayed.
  EmptyTheStack(*h.made.stack);
  board.AddItemToStack("Saber", 1, false);
  h.Step();

  // Capturing starts after the setup, so the one expected warning can only come from the tap.
  LogCapture log;
  h.Tap(*CentreOfNamedObject(h.scene(), "ItemStack"));
  h.Step(2);
  EXPECT_EQ(log.CountWarning("Board is Full"), 1) << "the log line stays";
  EXPECT_EQ(h.made.stack->Count(), 1) << "the stack keeps its item";
  WarningMessage& warning = *h.made.mergeView->warningMessage;
  EXPECT_TRUE(warning.gameObject().activeSelf());
  EXPECT_EQ(warning.warningText->text, MergeView::kStackBlockedText);
}

// The first tile in row-major order that `wanted` accepts.
Tile* FindTile(MergeBoard& board, const std::function<bool(const Tile&)>& wanted) {
  // A cell without a tile is passed over, so `wanted` can use its argument without a check.
  // Callers have to handle nullptr, the result when nothing matches.
  for (int r = 0; r < board.GetRowSize(); ++r)
    for (int c = 0; c < board.GetColSize(); ++c)
      if (Tile* tile = board.GetTileAt(r, c); tile && wanted(*tile)) return tile;
  return nullptr;
}

TEST(MergeBoardSceneTest, TappingALockedOrHalfLockedTileTellsHowItOpens) {
  MainSceneHarness h;
  MergeBoard& board = *h.made.board;
  InfoPanel& panel = *h.made.mergeView->infoPanel;
  // The item is required here because the expected text below is built from it; the locked tile
  // needs none, since its text is fixed.
  Tile* halfLocked = FindTile(board, [](const Tile& t) { return t.IsTileHalfLocked() && t.GetItemInTile(); });
  Tile* locked = FindTile(board, [](const Tile& t) { return t.IsTileLocked(); });
  ASSERT_NE(halfLocked, nullptr);
  ASSERT_NE(locked, nullptr);
  const MergeItemBase& held = *halfLocked->GetItemInTile()->GetItemBase();

  struct Case {
    Tile* tile;
    std::string title, how, level;
  };
  // An empty `level` stands for a label that must be empty. The other is a fragment, such as " ·
  // Level 2 of ", because the label goes on with the length of the chain.
  const Case cases[] = {
      {halfLocked, InfoPanel::kHalfLockedTitle,
       "Drop another " + held.primaryDescrText + " on it: the merge opens the tile",
       " · Level " + std::to_string(held.level) + " of "},
      {locked, InfoPanel::kLockedTitle, InfoPanel::kLockedHow, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Resets the panel, so that the second case cannot pass on text left by the first.
    panel.UpdatePanel(nullptr);
    const std::string name = "Tile_" + std::to_string(c.tile->GetRow()) + "_" + std::to_string(c.tile->GetCol());
    h.Tap(*CentreOfNamedObject(h.scene(), name));
    h.Step(2);
    EXPECT_EQ(panel.primaryDescrLabel->text, c.title);
    EXPECT_EQ(panel.secondaryDescrLabel->text, c.how);
    if (c.level.empty())
      EXPECT_EQ(panel.levelLabel->text, "") << "a locked tile hides what it holds";
    else
      EXPECT_NE(panel.levelLabel->text.find(c.level), std::string::npos) << panel.levelLabel->text;
    EXPECT_FALSE(panel.recycleButton->gameObject().activeSelf());
  }
}

TEST(MergeBoardSceneTest, ARequirementHeldOnlyOnAHalfLockedTileIsMarkedUntilItCanBeUsed) {
  MainSceneHarness h;
  MergeBoard& board = *h.made.board;
  Tile* halfLocked = FindTile(board, [](const Tile& t) { return t.IsTileHalfLocked() && t.GetItemInTile(); });
  ASSERT_NE(halfLocked, nullptr);
  const auto entry = halfLocked->GetItemInTile()->GetItemBase();
  // Nothing of that kind on an open tile.
  std::vector<MergeItem*> usable;
  // Matches are collected first and destroyed in a loop of their own, so that `itemsInBoard` is
  // not walked while items go. Items on half-locked tiles are left out, which keeps the one under
  // test.
  for (const Ref<MergeItem>& ref : board.itemsInBoard)
    if (MergeItem* item = ref.Get(); item && item->CompareItemBase(entry.get()) && !item->GetParentTile()->IsTileHalfLocked())
      usable.push_back(item);
  for (MergeItem* item : usable) item->DestroyItem();
  h.Step();
  MergeTaskCard& card = *h.scene().Find("TaskCard_0")->GetComponent<MergeTaskCard>();
  // Looks the requirement up again on each call, so it stays right after `CardSetup` has run a
  // second time. The task has one requirement, so the last is the one.
  auto mark = [&] { return card.GetReqItems().back()->halfLockedMark->activeSelf(); };

  // This task has no fulfilled requirements and no reward; `SetTask` only takes effect on the
  // card's look with the `CardSetup` after it.
  card.SetTask(ActiveTask(0, std::make_shared<MergeTaskSO>(1, ItemRequirement{{entry}}, nullptr)));
  card.CardSetup();
  EXPECT_TRUE(mark()) << "on the board, but not usable yet";

  Tile* open = board.GetFirstEmptyTile();
  ASSERT_NE(open, nullptr);
  board.AddItem(open->GetRow(), open->GetCol(), entry->mergeItemName, entry->level, false);
  // The board's item list has to be refreshed before the next lines search it for the required
  // item.
  board.UpdateItemsInBoard();
  ActiveTask met(0, card.task.taskSO);
  // Filled in by hand because the test feeds the card directly, without the task system.
  met.fulfilledReqs = board.ListOfItemsFoundInBoard(card.task.taskSO->GetRequirements().requiredItems);
  card.SetTask(met);
  card.CardSetup();
  EXPECT_FALSE(mark()) << "a usable one is on an open tile";
}

}  // namespace

namespace {

// A tile without a mark object counts as not shown.
bool MarkShown(Scene& scene, const Tile& tile) {
  GameObject* mark = scene.Find("Tile_" + std::to_string(tile.GetRow()) + "_" + std::to_string(tile.GetCol()) + "/MergeMark");
  return mark && mark->activeSelf();
}

// Adds each cell's bool as 0 or 1. Every cell must have a tile, as the pointer is used unchecked.
int MarksShown(MainSceneHarness& h) {
  int shown = 0;
  for (int r = 0; r < h.made.board->GetRowSize(); ++r)
    for (int c = 0; c < h.made.board->GetColSize(); ++c) shown += MarkShown(h.scene(), *h.made.board->GetTileAt(r, c));
  return shown;
}

/// An item on an open tile below its chain's top, and a twin of it put on the first free tile.
struct Twins {
  Tile* original = nullptr;
  Tile* twin = nullptr;
};

// Takes the first removable item whose chain has a next level: a level 2 item needs a level 3.
// With no such item or no free tile both pointers stay null, so callers check `twin` before use.
Twins AddTwin(MainSceneHarness& h) {
  MergeBoard& board = *h.made.board;
  for (int r = 0; r < board.GetRowSize(); ++r)
    for (int c = 0; c < board.GetColSize(); ++c) {
      Tile* tile = board.GetTileAt(r, c);
      const MergeItem* item = tile->GetItemInTile();
      if (!item || !tile->IsItemRemovable()) continue;
      const MergeItemUnit* chain = h.made.database->GetItemDatabase().FindUnit(item->GetItemName());
      if (!chain || !chain->IsLevelAvailable(item->GetItemLevel() + 1)) continue;
      Tile* free = board.GetFirstEmptyTile();
      if (!free) return {};
      board.AddItem(free->GetRow(), free->GetCol(), item->GetItemName(), item->GetItemLevel(), false);
      return {tile, free};
    }
  return {};
}

}  // namespace

TEST(MergeBoardSceneTest, AHeldItemLiftsWithItsShadowAndLightsTheTileOfItsTwin) {
  MainSceneHarness h;
  const Twins twins = AddTwin(h);
  ASSERT_TRUE(twins.twin) << "the shipped board has an item that can still merge, and room for its twin";
  h.Step();
  MergeItem* held = twins.original->GetItemInTile();
  const Vec2 from = twins.original->GetComponent<RectTransform>()->Centre();
  EXPECT_EQ(MarksShown(h), 0) << "no light before the drag";

  h.Press(from);
  h.Step();
  h.Move(from + Vec2{0, 30});
  h.Step(2);
  // Makes sure the drag really began before its shadow and light are judged.
  ASSERT_TRUE(h.made.input->IsAnyItemHeld());
  EXPECT_TRUE(held->liftShadow->activeSelf());
  EXPECT_TRUE(MarkShown(h.scene(), *twins.twin));

  h.Release(from + Vec2{0, 30});
  h.Step();
  EXPECT_FALSE(held->liftShadow->activeSelf());
  EXPECT_EQ(MarksShown(h), 0) << "the light goes on the drop";
}

TEST(MergeBoardSceneTest, AQuietBoardHintsAtAPairThatCanMerge) {
  MainSceneHarness h;
  ASSERT_TRUE(AddTwin(h).twin);
  h.Step();
  // Asks the hint's own search for the pair instead of assuming the one just added, because the
  // board may hold another that comes first.
  const MergePair pair = IdleMergeHint::FindPair(*h.made.input, *h.made.board);
  ASSERT_TRUE(pair.first);
  h.StepSeconds(6);
  EXPECT_TRUE(MarkShown(h.scene(), *pair.first));
  EXPECT_TRUE(MarkShown(h.scene(), *pair.second));
  // Exactly two marks means that no other tile is lit.
  EXPECT_EQ(MarksShown(h), 2);

  h.Press(ReferenceCanvas::kCentre);
  h.Step();
  EXPECT_EQ(MarksShown(h), 0) << "a touch anywhere stops it";
}
