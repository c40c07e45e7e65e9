/*
 * Drives the board through pointer input and checks what a tap, a drag or a drop does to tiles,
 * items, selection and saves. Press, Move and Release only queue pointer events, and a Step runs
 * the frame that handles them; Drag and TapTile bundle such sequences, Lift stops before the
 * release, and Settle lets slides finish. The outcome is read from the tiles and from the events
 * the harness records, where Actions leaves out the selection events. The first tap on an item
 * selects it and the second, released over its own tile, activates it.
 */
#include "merge/merge_input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using namespace input_test;
using Names = std::vector<std::string>;

int ItemsOnBoard(InputHarness& h) {
  int count = 0;
  for (Tile* tile : h.built.tiles) count += tile->IsTileFilled() ? 1 : 0;
  return count;
}

bool FrameShown(const MergeItem* item) { return item->selectedFrame && item->selectedFrame->activeSelf(); }

// Merging -------------------------------------------------------------------------------------

TEST(MergeInputTest, AHeldItemLiftsAboveTheFingerWithAShadowUntilItIsDropped) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  // y grows downwards, so a lift of -60 draws the item 60 units above the finger.
  h.input->heldItemLift = {0, -60};
  MergeItem* item = h.ItemAt(0, 0);
  GameObject* shadow = h.scene().CreateObject("LiftShadow", &item->transform());
  shadow->SetActive(false);
  item->liftShadow = shadow;

  h.Lift(0, 0, 1, 2);
  EXPECT_FLOAT_EQ(item->transform().localScale.x, h.input->heldItemScale);
  EXPECT_TRUE(shadow->activeSelf());
  // The drop goes by this point, not by the drawn item 60 units higher, which may lie over another
  // tile.
  const Vec2 finger = h.TileCentre(1, 2);
  EXPECT_NEAR(item->GetPosition().x, finger.x, 1e-3);
  EXPECT_NEAR(item->GetPosition().y, finger.y - 60, 1e-3) << "drawn above the finger";

  h.Release(finger);
  h.Step();
  h.Settle();
  EXPECT_FLOAT_EQ(item->transform().localScale.x, 1) << "back to its size on the board";
  EXPECT_FALSE(shadow->activeSelf());
  EXPECT_EQ(ItemOn(h.At(1, 2)), "Gem 1") << "the drop goes to the tile under the finger";
}

TEST(MergeInputTest, MergeOnAnOpenTileLevelsTheTargetUpInPlaceAndSelectsIt) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 2}, {0, 1, "Gem", 2}}));
  h.Launch();
  // A Ref turns null when its object is destroyed; a raw pointer could not tell that. The raw
  // target pointer serves to show that the target is the same object before and after.
  Ref<MergeItem> dropped = h.ItemAt(0, 0);
  MergeItem* target = h.ItemAt(0, 1);
  LogCapture log;

  h.Drag(0, 0, 0, 1);

  EXPECT_TRUE(dropped.IsNull()) << "the dropped item is destroyed";
  EXPECT_EQ(h.ItemAt(0, 0), nullptr);
  ASSERT_EQ(h.ItemAt(0, 1), target) << "the target keeps its identity";
  EXPECT_EQ(ItemOn(h.At(0, 1)), "Gem 3");
  h.ExpectResting(target, 0, 1);
  EXPECT_EQ(h.input->GetSelectedItem(), target);
  EXPECT_TRUE(target->IsSelected());
  EXPECT_TRUE(FrameShown(target));
  EXPECT_FALSE(h.input->IsAnyItemHeld());
  EXPECT_TRUE(log.HasWarning(Played("MergeLv2"))) << "the sound names the level before the merge";
  EXPECT_EQ(h.Actions(), (Names{"held", "held", "dragged", "mergeCompleted", "dropped"}));
  EXPECT_EQ(h.selections.back(), target);
  EXPECT_EQ(ItemsOnBoard(h), 1);
}

TEST(MergeInputTest, MergeOntoAHalfLockedTileOpensItAndHalfLocksItsLockedNeighbours) {
  // (1,1) half-locked with a Gem 1; (1,0) open with its twin; (1,2) already half-locked.
  InputHarness h(LockedBoard(3, 3, {{1, 0}}, {{1, 1}, {1, 2}}, {{1, 0, "Gem", 1}, {1, 1, "Gem", 1}}));
  h.Launch();
  MergeItem* target = h.ItemAt(1, 1);
  LogCapture log;

  h.Drag(1, 0, 1, 1);

  ASSERT_EQ(h.ItemAt(1, 1), target);
  EXPECT_EQ(ItemOn(h.At(1, 1)), "Gem 2");
  EXPECT_EQ(h.ItemAt(1, 0), nullptr);
  Tile* opened = h.At(1, 1);
  EXPECT_FALSE(opened->IsTileLocked());
  EXPECT_FALSE(opened->IsTileHalfLocked());
  // Of the four edge neighbours of (1, 1), these two were locked and go one step to half-locked.
  // (1, 2) was half-locked already and stays so: a merge next door does not open it fully.
  for (TileCoord neighbour : {TileCoord{0, 1}, TileCoord{2, 1}}) {
    EXPECT_FALSE(h.At(neighbour.row, neighbour.col)->IsTileLocked()) << neighbour.row << " " << neighbour.col;
    EXPECT_TRUE(h.At(neighbour.row, neighbour.col)->IsTileHalfLocked()) << neighbour.row << " " << neighbour.col;
  }
  EXPECT_TRUE(h.At(1, 2)->IsTileHalfLocked());
  EXPECT_FALSE(h.At(1, 0)->IsTileHalfLocked()) << "an open neighbour stays open";
  EXPECT_TRUE(h.At(0, 0)->IsTileLocked()) << "a corner is no neighbour";
  EXPECT_EQ(h.input->GetSelectedItem(), target);
  EXPECT_TRUE(FrameShown(target));
  EXPECT_TRUE(log.HasWarning(Played("MergeLv1")));
  EXPECT_EQ(h.Actions(), (Names{"held", "held", "dragged", "mergeCompleted", "saveNeeded", "dropped"}));
  // SelectItem announces the merged item at once, before mergeCompletedEvent.
  const auto merged = std::find(h.events.begin(), h.events.end(), "mergeCompleted");
  // A fatal check, because the next line looks one event back and there is none before begin.
  ASSERT_NE(merged, h.events.begin());
  EXPECT_EQ(*(merged - 1), "selected");
}

// Swapping ------------------------------------------------------------------------------------

struct SwapCase {
  const char* name;
  ItemToAddToBoard dropped, resting;
};

class MergeInputSwapTest : public ::testing::TestWithParam<SwapCase> {};

TEST_P(MergeInputSwapTest, ItemsThatDoNotMergeSwapTiles) {
  const SwapCase& c = GetParam();
  InputHarness h(OpenBoardWith(2, 3, {c.dropped, c.resting}));
  h.Launch();
  MergeItem* dropped = h.ItemAt(c.dropped.row, c.dropped.col);
  MergeItem* resting = h.ItemAt(c.resting.row, c.resting.col);
  LogCapture log;

  h.Drag(c.dropped.row, c.dropped.col, c.resting.row, c.resting.col);

  // Both items keep their level and identity; only their tiles change. The dropped one slides onto
  // the target and the resting one takes over the origin, so no third tile is needed.
  h.ExpectResting(dropped, c.resting.row, c.resting.col);
  h.ExpectResting(resting, c.dropped.row, c.dropped.col);
  EXPECT_EQ(dropped->GetItemLevel(), c.dropped.level);
  EXPECT_EQ(resting->GetItemLevel(), c.resting.level);
  EXPECT_EQ(h.input->GetSelectedItem(), dropped);
  EXPECT_TRUE(FrameShown(dropped));
  EXPECT_FALSE(FrameShown(resting));
  EXPECT_EQ(h.Actions(), (Names{"held", "held", "dragged", "saveNeeded", "dropped"}));
  // Played sounds reach the log as warnings, so the absence of MergeLv shows that no merge took
  // place on the way.
  for (const std::string& warning : log.Warnings()) EXPECT_EQ(warning.find("MergeLv"), std::string::npos) << warning;
}

// Each case breaks one condition for a merge: equal level, equal chain, or a next level to grow
// into. Two Gem 3 match in both chain and level and still swap, since 3 is the chain's top level.
INSTANTIATE_TEST_SUITE_P(
    Mismatches, MergeInputSwapTest,
    ::testing::Values(SwapCase{"OtherLevel", {0, 0, "Gem", 2}, {0, 1, "Gem", 1}},
                      SwapCase{"OtherChainSameLevel", {0, 0, "Gem", 1}, {1, 2, "Rock", 1}},
                      SwapCase{"TopLevelTwins", {1, 0, "Gem", 3}, {0, 2, "Gem", 3}}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

// Returning to the origin ---------------------------------------------------------------------

// A 3 x 3 board: (0,0) open, the origin; (0,1) half-locked; (0,2) locked; (1,0) open and
// remove-only; (1,1) open; every other tile locked.
BoardContent ReturnBoard(std::vector<ItemToAddToBoard> items) {
  BoardContent content = LockedBoard(3, 3, {{0, 0}, {1, 0}, {1, 1}}, {{0, 1}}, std::move(items));
  // Tiles are listed row by row, so index 3 is 1 * 3 + 0, the cell (1, 0). The return test asserts
  // this before it relies on it.
  content.tiles[3].isRemoveOnly = true;
  return content;
}

struct ReturnCase {
  const char* name;
  std::string chain;
  int level;
  /// What rests on the drop tile, if anything.
  std::optional<ItemToAddToBoard> resting;
  /// The drop tile, or none for a point outside the board.
  std::optional<TileCoord> dropOn;
};

class MergeInputReturnTest : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(MergeInputReturnTest, TheDroppedItemSlidesBackToItsOrigin) {
  const ReturnCase& c = GetParam();
  std::vector<ItemToAddToBoard> items = {{0, 0, c.chain, c.level}};
  if (c.resting) items.push_back(*c.resting);
  InputHarness h(ReturnBoard(items));
  h.Launch();
  ASSERT_EQ(h.At(1, 0)->IsRemoveOnly(), true);
  MergeItem* item = h.ItemAt(0, 0);
  MergeItem* other = c.resting ? h.ItemAt(c.resting->row, c.resting->col) : nullptr;
  // Built by a lambda called on the spot, which lets the list be const. It is compared tile by
  // tile at the end, so a refused drop must not open or half-lock anything.
  const std::vector<TileSaveUnit> locksBefore = [&] {
    std::vector<TileSaveUnit> units;
    for (Tile* tile : h.built.tiles) units.push_back(tile->GetSaveUnit());
    return units;
  }();

  const Vec2 drop = c.dropOn ? h.TileCentre(c.dropOn->row, c.dropOn->col) : Vec2{1000, 1800};
  // Pressing and releasing on one point would be a tap, not a drag. The pointer goes to (1, 1)
  // first so the item is really picked up before it comes home.
  if (c.dropOn && c.dropOn->row == 0 && c.dropOn->col == 0) {
    // Away over the next tile and back onto the origin.
    h.Press(h.TileCentre(0, 0));
    h.Step();
    h.Move(h.TileCentre(1, 1));
    h.Step();
    h.Move(drop);
    h.Step();
    h.Release(drop);
    h.Step();
    h.Settle();
  } else {
    h.Drag(h.TileCentre(0, 0), drop);
  }

  h.ExpectResting(item, 0, 0);
  EXPECT_EQ(item->GetItemLevel(), c.level);
  EXPECT_TRUE(FrameShown(item));
  EXPECT_EQ(h.input->GetSelectedItem(), item);
  if (c.resting) {
    h.ExpectResting(other, c.resting->row, c.resting->col);
    EXPECT_EQ(other->GetItemLevel(), c.resting->level);
  }
  for (size_t i = 0; i < h.built.tiles.size(); ++i) {
    const TileSaveUnit now = h.built.tiles[i]->GetSaveUnit();
    EXPECT_EQ(now.isTileLocked, locksBefore[i].isTileLocked) << i;
    EXPECT_EQ(now.isTileHalfLocked, locksBefore[i].isTileHalfLocked) << i;
  }
  // No saveNeeded: a drop that ends where it began leaves nothing new to store. dropped is still
  // announced.
  EXPECT_EQ(h.Actions(), (Names{"held", "held", "dragged", "dropped"}));
}

// A half-locked tile accepts a drop only if it merges, so a mismatch, a pair at the top level and
// an empty tile are refused. Locked and remove-only tiles refuse even an equal item that could
// merge. A refused drop on a tile with an item does not swap, in contrast to open tiles.
INSTANTIATE_TEST_SUITE_P(
    Drops, MergeInputReturnTest,
    ::testing::Values(
        ReturnCase{"HalfLockedMismatch", "Gem", 1, ItemToAddToBoard{0, 1, "Rock", 1}, TileCoord{0, 1}},
        ReturnCase{"HalfLockedTopLevelTwin", "Gem", 3, ItemToAddToBoard{0, 1, "Gem", 3}, TileCoord{0, 1}},
        ReturnCase{"LockedTwin", "Gem", 1, ItemToAddToBoard{0, 2, "Gem", 1}, TileCoord{0, 2}},
        ReturnCase{"RemoveOnlyEmpty", "Gem", 1, std::nullopt, TileCoord{1, 0}},
        ReturnCase{"RemoveOnlyTwin", "Gem", 1, ItemToAddToBoard{1, 0, "Gem", 1}, TileCoord{1, 0}},
        ReturnCase{"EmptyHalfLocked", "Gem", 1, std::nullopt, TileCoord{0, 1}},
        ReturnCase{"EmptyLocked", "Gem", 1, std::nullopt, TileCoord{0, 2}},
        ReturnCase{"OutsideTheBoard", "Gem", 1, std::nullopt, std::nullopt},
        ReturnCase{"BackOntoTheOrigin", "Gem", 1, std::nullopt, TileCoord{0, 0}}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

TEST(MergeInputTest, ADropOnAnEmptyOpenTileMovesTheItemThere) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  MergeItem* item = h.ItemAt(0, 0);

  h.Drag(0, 0, 1, 2);

  h.ExpectResting(item, 1, 2);
  EXPECT_EQ(h.ItemAt(0, 0), nullptr);
  EXPECT_TRUE(FrameShown(item));
  EXPECT_EQ(h.Actions(), (Names{"held", "held", "dragged", "saveNeeded", "dropped"}));
}

// Pressing and dragging -----------------------------------------------------------------------

TEST(MergeInputTest, ItemsOnHalfLockedAndLockedTilesCannotBePickedUp) {
  for (TileCoord cell : {TileCoord{0, 1}, TileCoord{0, 2}}) {
    SCOPED_TRACE(std::to_string(cell.row) + " " + std::to_string(cell.col));
    InputHarness h(ReturnBoard({{0, 0, "Gem", 1}, {cell.row, cell.col, "Gem", 2}}));
    h.Launch();
    MergeItem* selected = h.ItemAt(0, 0);
    // Selects another item first, so the test can tell an untouched selection from one that was
    // cleared. The events of this tap are removed below.
    h.TapTile(0, 0);
    MergeItem* item = h.ItemAt(cell.row, cell.col);
    h.events.clear();

    h.Drag(cell.row, cell.col, 1, 1);

    h.ExpectResting(item, cell.row, cell.col);
    EXPECT_EQ(h.ItemAt(1, 1), nullptr);
    EXPECT_EQ(h.input->GetSelectedItem(), selected) << "the selection stays where it was";
    EXPECT_FALSE(item->IsSelected());
    EXPECT_TRUE(h.events.empty()) << h.events.front();
  }
}

TEST(MergeInputTest, OneUnitOfPointerTravelStartsADrag) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  MergeItem* item = h.ItemAt(0, 0);
  const Vec2 start = h.TileCentre(0, 0);

  h.Press(start);
  h.Step();
  h.Move(start + Vec2{0.5f, 0});
  h.Step();
  EXPECT_FALSE(h.input->IsAnyItemHeld()) << "half a unit is not a drag";
  EXPECT_EQ(h.Count("dragged"), 0);

  // The distance counts from the press, not from frame to frame: this move adds just 0.5 to the
  // earlier 0.5, and the total of 1 starts the drag.
  h.Move(start + Vec2{1, 0});
  h.Step();
  EXPECT_TRUE(h.input->isDragging);
  ASSERT_EQ(h.input->heldItem.Get(), item);
  EXPECT_EQ(h.ItemAt(0, 0), nullptr) << "the held item is off its tile";
  EXPECT_EQ(item->GetParentTile(), h.At(0, 0)) << "but remembers its origin";
  EXPECT_EQ(item->transform().parent(), &h.heldItems->transform());
  EXPECT_FALSE(FrameShown(item));
  EXPECT_EQ(h.Actions(), (Names{"held", "held", "dragged"}));

  // The held item follows the pointer (the fixture's lerp factor is 1).
  h.Move({700, 650});
  h.Step();
  EXPECT_NEAR(item->GetPosition().x, 700, 1e-2);
  EXPECT_NEAR(item->GetPosition().y, 650, 1e-2);
}

TEST(MergeInputTest, AnItemHeldWhenTheGameEndsStaysOnItsOriginCell) {
  const struct {
    const char* name;
    void (*end)(InputHarness&);
  } endings[] = {
      {"quit", [](InputHarness& h) { h.engine.Quit(); }},
      // Nothing runs after a kill; what the periodic save wrote is all there is.
      {"killed after a periodic save", [](InputHarness& h) { h.StepSeconds(MergeBoard::kSaveInterval + 0.1); }},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    InputHarness h(OpenBoardWith(2, 3, {{0, 1, "Spring", 1}, {0, 2, "Gem", 2}}));
    h.Launch();
    MergeItem* held = h.ItemAt(0, 1);
    h.Lift(0, 1, 1, 1);
    ASSERT_EQ(h.input->heldItem.Get(), held);

    ending.end(h);

    // While held, the item is on no tile, so the periodic save must record it at its origin.
    // Column 1 comes before column 2, so the Spring is expected at index 0; appended last it would
    // be at index 1.
    Json saved = h.SavedJson();
    ASSERT_EQ(saved["itemSaveObjs"].size(), 2u);
    EXPECT_EQ(saved["itemSaveObjs"][0]["itemName"], "Spring") << "in row-major order, at its origin";
    EXPECT_EQ(saved["itemSaveObjs"][0]["row"], 0);
    EXPECT_EQ(saved["itemSaveObjs"][0]["col"], 1);
    EXPECT_EQ(saved["itemSaveObjs"][0]["componentSaveObjs"].size(), 1u) << "with its generator's record";
    h.Launch();
    EXPECT_EQ(ItemOn(h.At(0, 1)), "Spring 1");
    EXPECT_EQ(ItemOn(h.At(0, 2)), "Gem 2");
  }
}

TEST(MergeInputTest, QuittingMidDragPutsTheItemBackOnItsOrigin) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  MergeItem* item = h.ItemAt(0, 0);
  h.Lift(0, 0, 1, 2);
  ASSERT_TRUE(h.input->IsAnyItemHeld());

  h.engine.Quit();

  EXPECT_FALSE(h.input->IsAnyItemHeld());
  EXPECT_FALSE(h.input->isDragging);
  h.ExpectResting(item, 0, 0);
  EXPECT_TRUE(FrameShown(item)) << "still selected";
}

TEST(MergeInputTest, TheHeldItemEasesTowardsThePointer) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  // Below 1, so that the item covers part of the way in a frame; the fixture's own factor of 1
  // would put it on the pointer at once and fail the 0.5 bound.
  h.input->heldItemMovementLerpFactor = 0.5f;
  MergeItem* item = h.ItemAt(0, 0);
  h.Press(h.TileCentre(0, 0));
  h.Step();
  h.Move(h.TileCentre(0, 1));
  h.Step();
  const Vec2 target{600, 400};
  h.Move(target);
  float lastDistance = 1e9f;
  for (int frame = 0; frame < 4; ++frame) {
    h.Step();
    const float distance = (item->GetPosition().XY() - target).Length();
    EXPECT_LT(distance, lastDistance) << "frame " << frame;
    EXPECT_GT(distance, 0.5f) << "frame " << frame;
    lastDistance = distance;
  }
}

TEST(MergeInputTest, TheHeldItemFollowsOnAnArcNotAStraightLine) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  h.input->heldItemMovementLerpFactor = 0.5f;
  MergeItem* item = h.ItemAt(0, 0);
  h.input->heldItem = item;
  item->SetPosition({100, 0, 0});
  h.Move({0, 100});
  // Delivers the pointer position. The item must not move yet: FollowPointer has to start from
  // (100, 0).
  h.Step();

  // With factor 0.5 the item turns by half of the 90 degrees between (100, 0) and (0, 100) at
  // length 100: 100 * cos 45 = 70.71 on both axes. A straight line would give (50, 50).
  h.input->FollowPointer();

  // Half the angle between the two positions, at their common length.
  EXPECT_NEAR(item->GetPosition().x, 70.71f, 0.01f);
  EXPECT_NEAR(item->GetPosition().y, 70.71f, 0.01f);
}

TEST(MergeInputTest, ARaycastHitWithoutATileActsAsNoTile) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  // Something on the tile layer drawn over cell (0,0).
  GameObject* cover = h.scene().CreateObject("Cover");
  // The same layer as the tiles makes the raycast hit the cover, which has no Tile component. The
  // gem underneath must not be reached through it.
  cover->layer = kTileLayer;
  cover->transform().localPosition = {h.TileCentre(0, 0).x, h.TileCentre(0, 0).y, 0};
  cover->AddComponent<RectTransform>()->size = {100, 100};
  cover->AddComponent<Image>();
  LogCapture log;

  h.Press(h.TileCentre(0, 0));
  h.Step();

  EXPECT_TRUE(log.HasWarning("Tile Component Does Not Exist"));
  EXPECT_FALSE(h.input->IsAnyItemSelected());
  EXPECT_TRUE(h.input->selectedTile.IsNull());
}

// Selection -----------------------------------------------------------------------------------

TEST(MergeInputTest, SelectionChangesAreAnnouncedOnceAndAVanishedItemClearsIt) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}, {0, 1, "Rock", 1}}));
  // Loads the scene without Launch so that the frame which announces the empty selection can be
  // watched; later that entry is cleared to count changes only.
  h.engine.scenes().LoadNow(kInputSceneIndex);
  h.Step();
  EXPECT_EQ(h.selections, (std::vector<MergeItem*>{nullptr})) << "the first frame announces no selection";
  h.Step();
  h.selections.clear();
  MergeItem* gem = h.ItemAt(0, 0);
  MergeItem* rock = h.ItemAt(0, 1);

  h.TapTile(0, 0);
  h.TapTile(0, 1);
  h.Step(3);
  // Three idle frames follow the taps, so repeating an unchanged selection in each frame would
  // lengthen this list.
  EXPECT_EQ(h.selections, (std::vector<MergeItem*>{gem, rock}));
  EXPECT_FALSE(gem->IsSelected());
  EXPECT_FALSE(FrameShown(gem));

  LogCapture log;
  // Destroyed from outside the input, which has to notice the loss in a later frame and announce
  // null once, though three frames pass.
  rock->DestroyItem();
  h.Step(3);
  EXPECT_EQ(h.selections, (std::vector<MergeItem*>{gem, rock, nullptr}));
  EXPECT_TRUE(log.HasInfo("Prev Selected Not Null"));
  EXPECT_FALSE(h.input->IsAnyItemSelected());
}

// Activation ----------------------------------------------------------------------------------

TEST(MergeInputTest, TheSecondTapOnAGeneratorProducesOneItem) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  // Read before the taps: the first must cost nothing and the second takes kSpringCost once, so
  // the final value shows that a single activation ran.
  const int energy = h.energy->totalEnergy();

  h.TapTile(0, 0);
  EXPECT_EQ(ItemsOnBoard(h), 1) << "the first tap only selects";
  EXPECT_EQ(h.Count("saveNeeded"), 0);

  h.TapTile(0, 0);
  h.Settle();
  EXPECT_EQ(ItemsOnBoard(h), 2);
  EXPECT_EQ(h.energy->totalEnergy(), energy - kSpringCost);
  EXPECT_EQ(h.Count("saveNeeded"), 1);
  MergeItem* spring = h.ItemAt(0, 0);
  EXPECT_EQ(h.input->GetSelectedItem(), spring);
  EXPECT_TRUE(FrameShown(spring));
  EXPECT_TRUE(h.At(0, 0)->IsTileAvailable());
}

TEST(MergeInputTest, ADragNeverActivates) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  // Selects the spring beforehand. An unselected item would not activate on its first tap anyway,
  // and the drags would prove nothing.
  h.TapTile(0, 0);
  MergeItem* spring = h.ItemAt(0, 0);

  // Pressed while selected, dragged to another tile.
  h.Drag(0, 0, 1, 1);
  h.ExpectResting(spring, 1, 1);
  // Pressed while selected, dragged away and released back on its own tile.
  h.Press(h.TileCentre(1, 1));
  h.Step();
  h.Move(h.TileCentre(1, 2));
  h.Step();
  h.Move(h.TileCentre(1, 1));
  h.Step();
  h.Release(h.TileCentre(1, 1));
  h.Step();
  h.Settle();

  h.ExpectResting(spring, 1, 1);
  EXPECT_EQ(ItemsOnBoard(h), 1);
}

TEST(MergeInputTest, OnlyASecondTapOnTheSelectionOverItsTileActivates) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}, {0, 1, "Rock", 1}}));
  h.Launch();
  h.TapTile(0, 0);
  h.TapTile(0, 1);
  h.TapTile(0, 0);  // selects the spring again: not a second tap on the selection
  EXPECT_EQ(ItemsOnBoard(h), 2);

  // A press on the selected spring released over another tile, without a drag.
  h.input->dragStartDistance = 1000;
  // The start distance of 1000 keeps this from becoming a drag, so what stops the activation is
  // the release over another tile.
  h.Press(h.TileCentre(0, 0));
  h.Step();
  h.Release(h.TileCentre(0, 2));
  h.Step();
  EXPECT_EQ(ItemsOnBoard(h), 2);

  // A slip within the spring's own tile is still a tap.
  h.Press(h.TileCentre(0, 0));
  h.Step();
  h.Release(h.TileCentre(0, 0) + Vec2{20, 0});
  h.Step();
  h.Settle();
  EXPECT_EQ(ItemsOnBoard(h), 3);
}

TEST(MergeInputTest, AFailingActivationLeavesTheTileAvailableAndTheItemSelected) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  MergeItem* gem = h.ItemAt(0, 0);
  // Filled from inside the activation, so it proves both that the handler ran exactly once and
  // that the tile was unavailable meanwhile.
  std::vector<bool> availableDuring;
  gem->ItemActivatedEvent.Subscribe([&] {
    availableDuring.push_back(h.At(0, 0)->IsTileAvailable());
    throw std::runtime_error("broken behaviour");
  });

  h.TapTile(0, 0);
  h.TapTile(0, 0);

  EXPECT_EQ(availableDuring, std::vector<bool>{false});
  // Availability has to be given back even though the handler threw; otherwise the tile would stay
  // blocked for later items. saveNeeded is still raised.
  EXPECT_TRUE(h.At(0, 0)->IsTileAvailable());
  EXPECT_TRUE(gem->IsSelected());
  EXPECT_TRUE(FrameShown(gem));
  EXPECT_EQ(h.Count("saveNeeded"), 1);
}

TEST(MergeInputTest, APressAndReleaseInOneFrameAreBothHandled) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  for (int tap = 0; tap < 2; ++tap) {
    // Both events wait in the queue for one Step. Reading just the pointer's state at the end of
    // the frame would miss the press.
    h.Press(h.TileCentre(0, 0));
    h.Release(h.TileCentre(0, 0));
    h.Step();
  }
  h.Settle();
  EXPECT_EQ(ItemsOnBoard(h), 2) << "two quick taps still activate once";

  // A drop and the next press in one frame: the drop is resolved first.
  MergeItem* spring = h.ItemAt(0, 0);
  h.Press(h.TileCentre(0, 0));
  h.Step();
  h.Move(h.TileCentre(1, 2));
  h.Step();
  h.Release(h.TileCentre(1, 2));
  // Queued in the same frame as the release. Were the press handled first, the spring would still
  // be in the hand when the next one begins.
  h.Press(h.TileCentre(1, 2));
  h.Step();
  h.Release(h.TileCentre(1, 2));
  h.Step();
  h.Settle();
  h.ExpectResting(spring, 1, 2);
  EXPECT_FALSE(h.input->IsAnyItemHeld());
}

TEST(MergeInputTest, ADisabledInputIgnoresThePointer) {
  InputHarness h(OpenBoardWith(2, 3, {{0, 0, "Gem", 1}}));
  h.Launch();
  MergeItem* gem = h.ItemAt(0, 0);
  h.input->SetEnabled(false);

  h.Drag(0, 0, 1, 1);

  h.ExpectResting(gem, 0, 0);
  EXPECT_FALSE(h.input->IsAnyItemSelected());
  EXPECT_TRUE(h.events.empty());
}

}  // namespace
