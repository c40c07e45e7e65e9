/*
 * Lifts items on small boards and checks which tiles light up as places where the held item would
 * merge. The first test runs a table of boards and compares the lit tiles; the second follows one
 * drag from lift to drop and watches the mark image on the twin's tile. The light is added after
 * the launch, since it watches a board that is already built.
 */
#include "merge/merge_target_light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using namespace input_test;

// Keeps the order of LitTiles, so the comparison depends on order too; the cases list their tiles
// row by row.
std::vector<TileCoord> Lit(const MergeTargetLight& light) {
  std::vector<TileCoord> lit;
  for (const Ref<Tile>& tile : light.LitTiles()) lit.push_back({tile->GetRow(), tile->GetCol()});
  return lit;
}

struct LightCase {
  const char* name;
  BoardContent board;
  /// Where the drag starts; the pointer then rests over (2, 2), which is empty.
  TileCoord held;
  std::vector<TileCoord> lit;
};

// A 3 x 3 board; the Gem 1 at (0, 0) is lifted unless a case says otherwise.
std::vector<LightCase> Cases() {
  const std::vector<TileCoord> allButTwoTwo = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}};
  // Three equal Gems in a row with the middle tile set to remove-only: lifting the first may light
  // (0, 2) but not (0, 1).
  BoardContent removeOnly = OpenBoardWith(3, 3, {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {0, 2, "Gem", 1}});
  for (TileSetup& tile : removeOnly.tiles)
    if (tile.row == 0 && tile.col == 1) tile.isRemoveOnly = true;
  // In the first case the lifted Gem 1 lights its twins at (0, 1) and (1, 1), but not its own
  // tile, the Gem 2 or the Rock 1. The two locked boards differ just in the lock on (0, 1), half
  // in one and full in the other.
  return {
      {"twins on open tiles, and only those",
       OpenBoardWith(3, 3, {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {1, 1, "Gem", 1}, {2, 0, "Gem", 2}, {1, 0, "Rock", 1}}),
       {0, 0},
       {{0, 1}, {1, 1}}},
      {"a twin on a half-locked tile, which the merge opens",
       LockedBoard(3, 3, {{0, 0}, {2, 2}}, {{0, 1}}, {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}}),
       {0, 0},
       {{0, 1}}},
      {"not a twin under a full lock",
       LockedBoard(3, 3, {{0, 0}, {2, 2}}, {}, {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}}),
       {0, 0},
       {}},
      {"nothing for the top of a chain",
       OpenBoardWith(3, 3, {{0, 0, "Gem", 3}, {0, 1, "Gem", 3}}),
       {0, 0},
       {}},
      {"nothing on a tile that only gives items up",
       removeOnly,
       {0, 0},
       {{0, 2}}},
      {"the same level of another chain is no twin",
       OpenBoardWith(3, 3, {{0, 0, "Rock", 1}, {0, 1, "Gem", 1}, {1, 1, "Spring", 1}}),
       {0, 0},
       {}},
  };
}

TEST(MergeTargetLightTest, LightsExactlyTheTilesWhereTheHeldItemWouldMerge) {
  for (const LightCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    InputHarness h(c.board);
    h.Launch();
    MergeTargetLight* light = AddWatcher<MergeTargetLight>(h);
    h.Lift(c.held.row, c.held.col, 2, 2);
    // Three of the cases expect no light at all and would pass without any drag, so the lift
    // itself is checked first.
    ASSERT_TRUE(h.input->IsAnyItemHeld());
    EXPECT_EQ(Lit(*light), c.lit);
  }
}

TEST(MergeTargetLightTest, ShowsTheMarksWhileHeldAndPutsThemOutOnTheDrop) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}, {1, 2, "Gem", 1}}));
  h.Launch();
  Tile* twin = h.At(1, 2);
  // The mark is attached by hand and put out before the drag, so that it can be lit only by the
  // lift.
  Image* mark = AddImage(h.scene(), "MergeMark", &twin->transform(), {10, 10});
  twin->mergeMark = mark;
  twin->ShowMergeMark(false);
  MergeTargetLight* light = AddWatcher<MergeTargetLight>(h);

  h.Lift(0, 0, 0, 1);
  EXPECT_TRUE(mark->gameObject().activeSelf()) << "lit while the item is held";

  // Tile (0, 1) is empty, so the Gem simply lands there and the twin at (1, 2) stays unmerged.
  h.Release(h.TileCentre(0, 1));
  h.Step();
  EXPECT_TRUE(light->LitTiles().empty());
  EXPECT_FALSE(mark->gameObject().activeSelf()) << "the light goes out on the drop";
  EXPECT_EQ(ItemOn(h.At(0, 1)), "Gem 1") << "the drop itself is unchanged";
}

}  // namespace
