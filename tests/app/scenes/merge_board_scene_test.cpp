// The board side as the main scene builds it: the item stack says what it holds, and a
// tap on it that finds no room says so on screen.
#include "app/scenes/merge_board_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_scene_harness.h"
#include "merge/item_stack.h"
#include "merge/merge_board.h"
#include "merge/tile.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "ui/merge_view.h"

namespace {


void EmptyTheStack(ItemStack& stack) {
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
  const Step steps[] = {{0, true, "Stack"}, {1, false, "Stack · 1"}, {2, false, "Stack · 3"},
                        {-2, false, "Stack · 1"}, {-1, true, "Stack"}};
  for (const Step& step : steps) {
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
  EmptyTheStack(*h.made.stack);
  board.AddItemToStack("Saber", 1, false);
  h.Step();

  LogCapture log;
  h.Tap(*CentreOfNamedObject(h.scene(), "ItemStack"));
  h.Step(2);
  EXPECT_EQ(log.CountWarning("Board is Full"), 1) << "the log line stays";
  EXPECT_EQ(h.made.stack->Count(), 1) << "the stack keeps its item";
  WarningMessage& warning = *h.made.mergeView->warningMessage;
  EXPECT_TRUE(warning.gameObject().activeSelf());
  EXPECT_EQ(warning.warningText->text, MergeView::kStackBlockedText);
}

}  // namespace
