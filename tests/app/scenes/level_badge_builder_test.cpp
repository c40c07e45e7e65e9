// Every item tells its level wherever the merge screen shows it: on the board, on top of
// the stack, on a task card and in the info panel; a chain's top level is marked.
#include "app/scenes/level_badge_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/main_scene_harness.h"
#include "app/scenes/merge_screen_style.h"
#include "merge/item_stack.h"
#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/game_object.h"
#include "tasks/merge_task_card.h"
#include "tasks/merge_task_req_item.h"
#include "ui/info_panel.h"
#include "ui/merge_view.h"
#include "widgets/level_badge.h"

namespace {

using Mark = MergeScreenStyle::LevelMark;

// What a badge should show for one item: its text and the colour of its plate.
struct Expected {
  std::string numeral;
  Color plate;
};

// Written out here rather than asked of the badge, so a badge that shows the wrong level fails.
Expected ExpectedBadge(const MergeItemUnit& chain, int level) {
  // The top is found by scanning the levels, so the result doesn't depend on the order of the
  // chain's list.
  int top = 0;
  for (const auto& entry : chain.list) top = std::max(top, entry->level);
  // In a chain of levels 1 to 3, level 3 gives "3★" on the top plate and level 2 gives "2" on the
  // plain one.
  if (level == top) return {std::to_string(level) + "★", Mark::kTop};
  return {std::to_string(level), Mark::kPlain};
}

// The null check returns from this helper only, so the caller goes on to the other places. The
// badge must also be active, since a hidden one with the right text tells the player nothing.
void ExpectBadge(const LevelBadge* badge, const Expected& expected, const char* where) {
  SCOPED_TRACE(where);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  EXPECT_EQ(badge->numeral->text, expected.numeral);
  EXPECT_EQ(badge->plate->color, expected.plate);
}

TEST(LevelBadgeBuilderTest, EveryItemShowsItsLevelOnTheBoardTheStackTheCardsAndThePanel) {
  MainSceneHarness h;
  MergeBoard& board = *h.made.board;
  // Every item of every chain is placed on this one tile in turn.
  Tile* open = board.GetFirstEmptyTile();
  ASSERT_NE(open, nullptr);
  MergeTaskCard* card = h.scene().Find("TaskCard_0")->GetComponent<MergeTaskCard>();
  ASSERT_NE(card, nullptr);
  InfoPanel& panel = *h.made.mergeView->infoPanel;

  int shown = 0;
  for (const MergeItemUnit& chain : h.content.merge.itemDatabase.unitList) {
    for (const auto& entry : chain.list) {
      SCOPED_TRACE(chain.name + " " + std::to_string(entry->level));
      const Expected expected = ExpectedBadge(chain, entry->level);

      MergeItem* item = board.AddItem(open->GetRow(), open->GetCol(), chain.name, entry->level, false);
      ASSERT_NE(item, nullptr);
      ExpectBadge(item->levelBadge.Get(), expected, "board");
      panel.UpdatePanel(item);
      // The words around the number make the match exact: " · Level 1 of " is not found in a line
      // for level 11.
      std::string line = " · Level " + std::to_string(entry->level) + " of ";
      EXPECT_NE(panel.levelLabel->text.find(line), std::string::npos) << panel.levelLabel->text;
      // Compares two truths, so a missing mark on a top level and a stray mark on a lower one both
      // fail.
      EXPECT_EQ(panel.levelLabel->text.ends_with(" · Top"), expected.plate == Mark::kTop) << panel.levelLabel->text;
      // Frees the tile for the next item.
      item->DestroyItem();

      // Items pushed here are not taken off again, so the one top badge has to follow each new
      // push.
      board.AddItemToStack(chain.name, entry->level, false);
      ExpectBadge(h.made.stack->topBadge.Get(), expected, "stack");

      // A task that asks for just this entry. The same card is reused for each item, and the last
      // of its requirement items is the one read.
      card->SetTask(ActiveTask(0, std::make_shared<MergeTaskSO>(1, ItemRequirement{{entry}}, nullptr)));
      card->CardSetup();
      ASSERT_FALSE(card->GetReqItems().empty());
      ExpectBadge(card->GetReqItems().back()->levelBadge.Get(), expected, "card");
      h.Step();
      ++shown;
    }
  }
  // Guards against an empty or shrunken database, with which the loops would pass having checked
  // little or nothing.
  EXPECT_GT(shown, 20);
}

TEST(LevelBadgeBuilderTest, NothingSelectedAndAnEmptyStackShowNoLevel) {
  MainSceneHarness h;
  // Takes items off until RemoveTop reports that there was none left.
  while (h.made.stack->RemoveTop()) {
  }
  EXPECT_FALSE(h.made.stack->topBadge->gameObject().activeInHierarchy());
  // A null item stands for no selection, and the label must then be blank rather than keep its
  // last text.
  h.made.mergeView->infoPanel->UpdatePanel(nullptr);
  EXPECT_EQ(h.made.mergeView->infoPanel->levelLabel->text, "");
}

}  // namespace
