/*
 * Checks which pair of matching items the idle hint picks, and when it shows and hides that pair.
 * The search is tested by calling FindPair directly on small boards, with the result reduced to
 * cell coordinates. The timing tests use HintHarness, whose board holds a single matching pair and
 * a mark on every tile; they step frames and compare the pair the hint reports with the marks that
 * are active.
 */
#include "merge/idle_merge_hint.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "input_fixture.h"

namespace {

using namespace input_test;

// Only the first item is tested for null, so a pair must hold both items or neither.
std::optional<std::vector<TileCoord>> Cells(const MergePair& pair) {
  if (!pair.first) return std::nullopt;
  return std::vector<TileCoord>{{pair.first->GetRow(), pair.first->GetCol()},
                                {pair.second->GetRow(), pair.second->GetCol()}};
}

struct PairCase {
  const char* name;
  BoardContent board;
  // The order counts: the item met first in row-major order comes first. Without a value, no pair
  // is expected.
  std::optional<std::vector<TileCoord>> pair;
};

std::vector<PairCase> Cases() {
  BoardContent bothRemoveOnly = OpenBoardWith(2, 3, {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}});
  // Copied before the loops set any flags, so the two boards differ only in which gem tiles are
  // remove-only.
  BoardContent oneRemoveOnly = bothRemoveOnly;
  for (TileSetup& tile : bothRemoveOnly.tiles) tile.isRemoveOnly = tile.row == 0 && tile.col < 2;
  for (TileSetup& tile : oneRemoveOnly.tiles) tile.isRemoveOnly = tile.row == 0 && tile.col == 0;
  // In the row-major case the level 2 gem at 0,0 is met first, so its twin at 1,1 wins over the
  // level 1 pair at 0,1 and 1,0.
  return {
      {"twins apart on open tiles", OpenBoardWith(2, 3, {{0, 0, "Gem", 1}, {0, 1, "Rock", 1}, {1, 2, "Gem", 1}}),
       std::vector<TileCoord>{{0, 0}, {1, 2}}},
      {"the first pair in row-major order",
       OpenBoardWith(2, 3, {{0, 0, "Gem", 2}, {0, 1, "Gem", 1}, {1, 0, "Gem", 1}, {1, 1, "Gem", 2}}),
       std::vector<TileCoord>{{0, 0}, {1, 1}}},
      {"no pair: levels differ", OpenBoardWith(2, 3, {{0, 0, "Gem", 1}, {0, 1, "Gem", 2}}), std::nullopt},
      {"no pair at the top of a chain", OpenBoardWith(2, 3, {{0, 0, "Gem", 3}, {0, 1, "Gem", 3}}), std::nullopt},
      {"no pair with a twin behind a half lock",
       LockedBoard(2, 3, {{0, 0}}, {{0, 1}}, {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}}), std::nullopt},
      {"no pair when neither tile takes a drop", bothRemoveOnly, std::nullopt},
      {"a pair when one tile takes the other's item", oneRemoveOnly, std::vector<TileCoord>{{0, 0}, {0, 1}}},
      {"no pair on an empty board", OpenBoard(2, 3), std::nullopt},
  };
}

TEST(IdleMergeHintTest, FindsARealPairOnOpenTiles) {
  for (const PairCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    InputHarness h(c.board);
    // The input and the board exist only after this call; before it both pointers are null.
    h.Launch();
    EXPECT_EQ(Cells(IdleMergeHint::FindPair(*h.input, *h.built.board)), c.pair);
  }
}

struct HintHarness : InputHarness {
  IdleMergeHint* hint = nullptr;
  std::vector<Image*> marks;

  HintHarness() : InputHarness(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}, {1, 2, "Gem", 1}})) {
    Launch();
    for (Tile* tile : built.tiles) {
      Image* mark = AddImage(scene(), "MergeMark", &tile->transform(), {10, 10});
      tile->mergeMark = mark;
      // Every mark starts hidden, so MarksShown counts only what the hint turns on.
      tile->ShowMergeMark(false);
      marks.push_back(mark);
    }
    // Comes after Launch, since AddWatcher copies the input and board pointers that Launch fills
    // in.
    hint = AddWatcher<IdleMergeHint>(*this);
  }
  int MarksShown() const {
    int shown = 0;
    for (const Image* mark : marks) shown += mark->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }
};

TEST(IdleMergeHintTest, ShowsAfterAQuietSpellAndStopsOnInput) {
  HintHarness h;
  h.StepSeconds(h.hint->idleSeconds - 0.5);
  EXPECT_FALSE(h.hint->Shown().first) << "not before the quiet spell is over";

  // Stops at the first frame that shows the pair, so the alpha read below belongs to the start of
  // a pulse and must have risen half a pulse later.
  for (int frame = 0; frame < 60 && !h.hint->Shown().first; ++frame) h.Step();
  ASSERT_EQ(Cells(h.hint->Shown()), (std::vector<TileCoord>{{0, 0}, {1, 2}}));
  EXPECT_EQ(h.MarksShown(), 2);
  const float early = h.built.At(0, 0)->mergeMark->color.a;
  h.StepSeconds(h.hint->pulseSeconds / 2);
  EXPECT_GT(h.built.At(0, 0)->mergeMark->color.a, early) << "the marks pulse";

  // The tile at 0,1 is empty, so a press counts as input even when it picks up no item.
  h.Press(h.TileCentre(0, 1));
  h.Step();
  EXPECT_FALSE(h.hint->Shown().first) << "any input stops it";
  EXPECT_EQ(h.MarksShown(), 0);
  EXPECT_FLOAT_EQ(h.built.At(0, 0)->mergeMark->color.a, 1) << "the marks are left as the drag light needs them";

  h.Release(h.TileCentre(0, 1));
  h.StepSeconds(h.hint->idleSeconds + 0.5);
  EXPECT_TRUE(h.hint->Shown().first) << "and it comes back after the next quiet spell";
}

// Twice the idle time passes in frames but none in game time, so the quiet spell must not advance.
TEST(IdleMergeHintTest, GameTimeStandingStillHoldsIt) {
  HintHarness h;
  h.engine.SetTimeScale(0);
  h.StepSeconds(h.hint->idleSeconds * 2);
  EXPECT_FALSE(h.hint->Shown().first);
  h.engine.SetTimeScale(1);
  h.StepSeconds(h.hint->idleSeconds + 0.1);
  EXPECT_TRUE(h.hint->Shown().first);
}

TEST(IdleMergeHintTest, StopsWhenThePairIsGone) {
  HintHarness h;
  h.StepSeconds(h.hint->idleSeconds + 0.1);
  ASSERT_TRUE(h.hint->Shown().first);
  // Only one of the two items goes, yet the mark on the remaining one at 0,0 must go out too.
  h.built.At(1, 2)->GetItemInTile()->DestroyItem();
  h.Step(2);
  EXPECT_FALSE(h.hint->Shown().first);
  EXPECT_EQ(h.MarksShown(), 0);
}

}  // namespace
