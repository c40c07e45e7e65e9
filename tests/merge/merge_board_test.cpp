/*
 * Runs a merge board through whole sessions: first-time setup, saving and reloading, adding,
 * matching and taking items, and starting from damaged save files. A test describes the grid in a
 * BoardContent, hands it to a BoardHarness and calls Launch, which sets up from that content or,
 * when storage holds a readable save, from the save. A second Launch on one harness therefore
 * plays a restart, and tile and item pointers must be fetched again after it. Results are read
 * from the tiles, the stack, the saved text and the captured log, so changing a warning's wording
 * breaks tests here.
 */
#include "merge/merge_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "merge/merge_item_generator.h"
#include "merge/merge_item_limited_generator.h"

namespace {

using namespace board_test;
using Names = std::vector<std::string>;

// A 3 x 3 board: the middle column open, (0, 0) and (2, 2) half-locked, the rest locked.
BoardContent StartingBoard() {
  BoardContent content;
  content.rowSize = 3;
  content.colSize = 3;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) content.tiles.push_back({r, c, false});
  // A cell named in neither list starts locked, which here leaves (0, 2), (1, 0), (1, 2) and (2,
  // 0).
  content.unlockedTiles = {{0, 1}, {1, 1}, {2, 1}};
  content.halfLockedTiles = {{0, 0}, {2, 2}};
  content.boardItems = {{1, 1, "Spring", 1}, {0, 1, "Gem", 1}, {1, 0, "Gem", 2}};
  // The coordinates of stack entries play no part: three entries name (0, 0), yet the board ends
  // up with just its own three items. Entries are pushed in list order, so Gem 3, listed last,
  // becomes the top.
  content.stackItems = {{0, 0, "Gem", 1}, {0, 0, "Rock", 1}, {0, 0, "Gem", 3}};
  return content;
}

// Folds the two lock flags into one word so that a whole grid can be compared as a list. Locked is
// asked first, so a tile with both flags set would read as locked; a half-locked tile carries only
// the second flag, as the exact save text further down shows.
std::string LockOf(const Tile* tile) {
  if (tile->IsTileLocked()) return "locked";
  return tile->IsTileHalfLocked() ? "half" : "open";
}

TEST(MergeBoardTest, FirstLaunchSetsUpOnceAndTheSecondLoadsThatSave) {
  BoardHarness h(StartingBoard());
  LogCapture log;
  h.Launch();

  EXPECT_EQ(StackNames(h.stack()), (Names{"Gem 3", "Rock 1", "Gem 1"})) << "the last entry ends on top";
  EXPECT_EQ(ItemOn(h.At(1, 1)), "Spring 1");
  EXPECT_EQ(ItemOn(h.At(0, 1)), "Gem 1");
  EXPECT_EQ(ItemOn(h.At(1, 0)), "Gem 2") << "starting items may sit on locked tiles";
  const Names locks = {"half", "open", "locked", "locked", "open", "locked", "locked", "open", "half"};
  Names seen;
  for (Tile* tile : h.built.tiles) seen.push_back(LockOf(tile));
  EXPECT_EQ(seen, locks);
  // These lines come from first-time setup, which makes them the marker for it: they must appear
  // here and be absent after the second launch.
  EXPECT_TRUE(log.HasInfo("Unlock 0 1"));
  EXPECT_TRUE(log.HasInfo("Unlock 2 1"));
  const std::string firstSave = h.SavedText();
  ASSERT_FALSE(firstSave.empty()) << "the first start saves at once";

  log.Clear();
  h.Launch();
  EXPECT_FALSE(log.HasInfo("Unlock 0 1")) << "no first-time setup on the second start";
  EXPECT_EQ(StackNames(h.stack()), (Names{"Gem 3", "Rock 1", "Gem 1"}));
  EXPECT_EQ(h.board().itemsInBoard.size(), 3u);
  seen.clear();
  for (Tile* tile : h.built.tiles) seen.push_back(LockOf(tile));
  EXPECT_EQ(seen, locks);
  EXPECT_EQ(h.SavedText(), firstSave);
}

TEST(MergeBoardTest, SaveAndReloadKeepsLocksItemsRecordsAndStackOrder) {
  BoardContent content = StartingBoard();
  content.boardItems = {{0, 0, "Chest", 1}, {2, 1, "Spring", 2}, {1, 2, "Gem", 3}};
  content.stackItems = {};
  BoardHarness h(content);
  h.Launch();

  // Change every kind of state after the first save.
  h.board().MergeCompletedOnTileHandler(h.At(0, 0));  // opens (0, 0), half-locks (1, 0)
  MergeItem* chest = h.At(0, 0)->GetItemInTile();
  chest->GetComponent<MergeItemLimitedGenerator>()->FillItems({{"Gem", 2}, {"Rock", 1}});
  MergeItem* spring = h.At(2, 1)->GetItemInTile();
  spring->GetComponent<MergeItemGenerator>()->CooldownStart();
  for (const char* name : {"Gem", "Rock", "Spring"}) h.board().AddItemToStack(name, 1, false);
  h.clock.Advance(0.5);  // the generator's start time must survive to the tick
  h.board().SaveBoard();

  const Json saved = h.SavedJson();
  ASSERT_TRUE(saved.is_object());
  // Records are written top first, while pushing puts the latest on top. Loading therefore has to
  // push from the last record to the first; in file order, Spring, Rock, Gem would come back as
  // Gem, Rock, Spring.
  Names stackRecords;
  for (const Json& record : saved["stackItemSaveObjs"]) stackRecords.push_back(record["itemName"]);
  EXPECT_EQ(stackRecords, (Names{"Spring", "Rock", "Gem"})) << "top first";
  const std::string text = h.SavedText();
  const Json stateBefore = h.State();
  const DateTime cooldownStart = spring->GetComponent<MergeItemGenerator>()->GetCooldownStartTime();

  h.Launch();
  EXPECT_EQ(h.State(), stateBefore);
  EXPECT_EQ(h.SavedText(), text) << "reloading and saving again writes the same file";
  EXPECT_EQ(LockOf(h.At(1, 0)), "half");
  EXPECT_EQ(StackNames(h.stack()), (Names{"Spring 1", "Rock 1", "Gem 1"}));
  const auto* chestAgain = h.At(0, 0)->GetItemInTile()->GetComponent<MergeItemLimitedGenerator>();
  ASSERT_TRUE(chestAgain->GetItems());
  EXPECT_EQ(*chestAgain->GetItems(), (std::vector<LimitedGeneratorItem>{{"Gem", 2}, {"Rock", 1}}));
  const auto* springAgain = h.At(2, 1)->GetItemInTile()->GetComponent<MergeItemGenerator>();
  EXPECT_TRUE(springAgain->IsOnCooldown());
  EXPECT_EQ(springAgain->GetCooldownStartTime().Ticks(), cooldownStart.Ticks());
  for (Tile* tile : h.built.tiles) {
    if (LockOf(tile) == "open") {
      EXPECT_TRUE(tile->IsTileAvailable());
    }
  }
}

TEST(MergeBoardTest, BoardDataOfASmallBoardIsExactlyThisText) {
  BoardContent content;
  content.rowSize = 1;
  content.colSize = 3;
  content.tiles = {{0, 0, false}, {0, 1, false}, {0, 2, true}};
  content.unlockedTiles = {{0, 0}};
  content.halfLockedTiles = {{0, 1}};
  content.boardItems = {{0, 0, "Gem", 2}, {0, 1, "Spring", 1}};
  content.stackItems = {{0, 0, "Chest", 1}, {0, 0, "Rock", 1}};
  BoardHarness h(content);
  h.clock.SetUtcOffset(3600);  // a local start time is stored as its UTC ticks
  h.Launch();

  // The clock reads 13:00 local at an offset of 3600 seconds, so the saved moment is 12:00 UTC.
  // Ticks last 100 nanoseconds: storing 13:00 instead would raise the number by 36,000,000,000.
  const DateTime nowLocal = h.clock.NowLocal();
  ASSERT_EQ(nowLocal, DateTime(2026, 12, 23, 13, 0, 0));
  // Compares the whole file as one string, so a renamed key, another key order or added white
  // space fails even when the values are right. Treat a failure as a change of the save format:
  // files already written use this text.
  EXPECT_EQ(h.SavedText(),
            "{\"tileUnits\":["
            "{\"row\":0,\"col\":0,\"isTileLocked\":false,\"isTileHalfLocked\":false},"
            "{\"row\":0,\"col\":1,\"isTileLocked\":false,\"isTileHalfLocked\":true},"
            "{\"row\":0,\"col\":2,\"isTileLocked\":true,\"isTileHalfLocked\":false}],"
            "\"itemSaveObjs\":["
            "{\"itemName\":\"Gem\",\"itemLevel\":2,\"row\":0,\"col\":0,\"componentSaveObjs\":[]},"
            "{\"itemName\":\"Spring\",\"itemLevel\":1,\"row\":0,\"col\":1,\"componentSaveObjs\":["
            "{\"$type\":\"MergeItemGeneratorSaveObj\",\"remainingItems\":3,\"cooldownStartTime\":{},"
            // 2026-12-23 12:00:00 UTC as ticks (639336240000000000) with bit 63 set for a local time.
            "\"cooldownStartTimeBinary\":-8584035796854775808,\"isOnCooldown\":false,\"isSaved\":true}]}],"
            "\"stackItemSaveObjs\":["
            "{\"itemName\":\"Rock\",\"itemLevel\":1,\"row\":-1,\"col\":-1,\"componentSaveObjs\":[]},"
            "{\"itemName\":\"Chest\",\"itemLevel\":1,\"row\":-1,\"col\":-1,\"componentSaveObjs\":["
            "{\"$type\":\"MergeItemLimitedGeneratorSaveObj\",\"remainingItems\":[]}]}]}");
}

TEST(MergeBoardTest, MergeOnAHalfLockedTileOpensTheBoardOutward) {
  struct Case {
    const char* what;
    TileCoord merged;
    std::vector<TileCoord> halfLocked, unlocked;
    Names expectedLocks;  // row-major
    // Counts neighbour lookups that leave the grid. For (0, 0) those are (-1, 0) and (0, -1),
    // hence 2. The open (2, 2) also has two neighbours outside yet expects 0, so neighbours are
    // not looked up at all when the merged tile was already open.
    int outOfRange;
  };
  // Neighbours are the four cells sharing an edge: from the corner (0, 0), cells (0, 1) and (1, 0)
  // go from locked to half-locked and the diagonal (1, 1) stays locked. From the middle, the open
  // (0, 1) and the half-locked (1, 2) keep their state, so a merge does not close a neighbour
  // again.
  const Case cases[] = {
      {"corner", {0, 0}, {{0, 0}}, {}, {"open", "half", "locked", "half", "locked", "locked", "locked", "locked", "locked"}, 2},
      {"middle, with an open and a half-locked neighbour",
       {1, 1},
       {{1, 1}, {1, 2}},
       {{0, 1}},
       {"locked", "open", "locked", "half", "open", "half", "locked", "half", "locked"},
       0},
      {"an open tile changes nothing",
       {2, 2},
       {},
       {{2, 2}},
       {"locked", "locked", "locked", "locked", "locked", "locked", "locked", "locked", "open"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardContent content;
    content.rowSize = content.colSize = 3;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) content.tiles.push_back({r, col, false});
    content.halfLockedTiles = c.halfLocked;
    content.unlockedTiles = c.unlocked;
    BoardHarness h(content);
    h.Launch();
    LogCapture log;
    h.At(c.merged.row, c.merged.col)->MergeCompleted();
    Names seen;
    for (Tile* tile : h.built.tiles) seen.push_back(LockOf(tile));
    EXPECT_EQ(seen, c.expectedLocks);
    EXPECT_EQ(log.CountWarning("Out Of Range"), c.outOfRange);
  }
}

// Requirement lists are matched by chain, category and level, first open entry first.
TEST(MergeBoardTest, RequirementMatchingCountsEachItemOnceAndOnlyOnOpenTiles) {
  BoardContent content = OpenBoard(2, 3);
  content.unlockedTiles = {{0, 0}, {0, 1}, {0, 2}};
  content.halfLockedTiles = {{1, 0}};  // (1, 1) and (1, 2) stay locked
  content.boardItems = {{0, 0, "Gem", 1}, {0, 1, "Rock", 1}, {1, 0, "Gem", 2}, {1, 1, "Gem", 2}, {0, 2, "Gem", 1}};
  BoardHarness h(content);
  h.Launch();
  const MergeDatabase& db = *h.db;
  auto gem1 = EntryOf(db, "Gem", 1), gem2 = EntryOf(db, "Gem", 2), rock = EntryOf(db, "Rock", 1);
  // A copy, so that changing the category leaves the database entry alone. Chain and level still
  // equal Gem 1, which leaves the category as the sole reason for the mismatch.
  auto otherType = std::make_shared<MergeItemBase>(*gem1);
  otherType->mergeItemType = "Jewel";

  struct Case {
    const char* what;
    std::vector<std::shared_ptr<const MergeItemBase>> required;
    // One answer for each entry of required, in its order. An item is used up by the first entry
    // it fills: with {rock, rock, gem1}, the single rock goes to entry 0, entry 1 finds none, and
    // gem1 is still matched on its own.
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {"a duplicated entry needs two items", {gem1, gem1}, {true, true}},
      {"three of an entry with two on the board", {gem1, gem1, gem1}, {true, true, false}},
      {"items on half-locked and locked tiles never count", {gem2}, {false}},
      {"one item matching two entries fills only the first", {rock, rock, gem1}, {true, false, true}},
      {"the category must match too", {otherType}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h.board().ListOfItemsFoundInBoard(c.required), c.expected);
  }

  h.board().HighlightItems({gem2, rock});
  std::vector<bool> highlighted;
  for (Tile* tile : h.built.tiles) highlighted.push_back(tile->highlightedImage->gameObject().activeSelf());
  EXPECT_EQ(highlighted, (std::vector<bool>{false, true, false, false, false, false}))
      << "only the rock on an open tile; the level-2 gems rest on closed tiles";
}

TEST(MergeBoardTest, FulfillTaskTakesOnlyTheMatchedItems) {
  BoardContent content = OpenBoard(1, 4);
  content.boardItems = {{0, 0, "Gem", 1}, {0, 1, "Rock", 1}, {0, 2, "Gem", 1}, {0, 3, "Gem", 1}};
  BoardHarness h(content);
  h.Launch();
  MergeItem* first = h.At(0, 0)->GetItemInTile();
  MergeItem* second = h.At(0, 2)->GetItemInTile();
  // Asks for two Gem 1 while three lie on the board. The search runs in row-major order, so
  // columns 0 and 2 are taken and the gem in column 3 stays.
  MergeTaskSO task(1, ItemRequirement{{EntryOf(*h.db, "Gem", 1), EntryOf(*h.db, "Gem", 1)}}, nullptr);

  std::vector<MergeItem*> taken = h.board().FulfillTask(task);
  EXPECT_EQ(taken, (std::vector<MergeItem*>{first, second}));
  EXPECT_EQ(ItemOn(h.At(0, 0)), "");
  EXPECT_EQ(ItemOn(h.At(0, 1)), "Rock 1");
  EXPECT_EQ(ItemOn(h.At(0, 2)), "");
  EXPECT_EQ(ItemOn(h.At(0, 3)), "Gem 1");
  EXPECT_FALSE(Tile::IsNull(first)) << "taken items stay in the scene, detached";
  EXPECT_EQ(first->transform().parent(), nullptr);
}

TEST(MergeBoardTest, TakenItemsStayInTheSaveOnTheirHeldTilesUntilReleased) {
  BoardContent content = OpenBoard(1, 4);
  content.boardItems = {{0, 0, "Gem", 2}, {0, 1, "Rock", 1}};
  BoardHarness h(content);
  h.Launch();
  // Taking an item happens in two steps. FulfillTask empties the tile but keeps it reserved and
  // still saves the item there; ReleaseTakenItems ends the reservation and drops the item from
  // later saves. Between the two, a restart brings the item back.
  const std::string before = h.SavedText();
  MergeTaskSO task(1, ItemRequirement{{EntryOf(*h.db, "Gem", 2)}}, nullptr);
  ASSERT_EQ(h.board().FulfillTask(task).size(), 1u);

  // The task is not recorded yet: a crash now must find the gem where it was.
  h.board().SaveBoard();
  EXPECT_EQ(h.SavedText(), before);
  EXPECT_FALSE(h.At(0, 0)->IsTileAvailable()) << "nothing else may land where the gem is saved";
  EXPECT_EQ(h.board().GetFirstEmptyTile(), h.At(0, 2));
  EXPECT_TRUE(h.board().AddGeneratedItem({0, 0, 0}, "Gem", 1, false));
  EXPECT_FALSE(h.At(0, 0)->IsTileFilled());

  EXPECT_TRUE(h.board().ReleaseTakenItems());
  EXPECT_FALSE(h.board().ReleaseTakenItems()) << "nothing is out any more";
  EXPECT_TRUE(h.At(0, 0)->IsTileAvailable());
  h.board().SaveBoard();
  std::vector<std::string> saved;
  const Json file = h.SavedJson();
  for (const Json& item : file["itemSaveObjs"])
    saved.push_back(item["itemName"].get<std::string>() + " at " + std::to_string(item["col"].get<int>()));
  EXPECT_EQ(saved, (Names{"Rock at 1", "Gem at 2"})) << "the taken gem is gone; the generated one stays";
}

TEST(MergeBoardTest, AddItemOnAFilledCellUsesTheFirstEmptyOpenTile) {
  BoardContent content = OpenBoard(2, 2);
  content.boardItems = {{0, 0, "Gem", 1}};
  content.unlockedTiles = {{0, 0}, {1, 0}, {1, 1}};  // (0, 1) stays locked
  BoardHarness h(content);
  h.Launch();
  LogCapture log;

  // Asks for the filled (0, 0). AddItem warns and falls back to another tile instead of failing,
  // so a caller has to read the real place from the returned item.
  MergeItem* moved = h.board().AddItem(0, 0, "Rock", 1, false);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetParentTile(), h.At(1, 0)) << "row-major, skipping the locked (0, 1)";
  ASSERT_FALSE(log.Warnings().empty());
  EXPECT_EQ(log.Warnings().back(), "Tile Already Filled At 0 0");

  // Takes the last open tile. (0, 1) is still empty, but being locked it does not count as room,
  // and the next call returns null.
  h.board().AddItem(1, 1, "Gem", 2, false);  // the board is full now
  log.Clear();
  EXPECT_EQ(h.board().AddItem(0, 0, "Gem", 1, false), nullptr);
  EXPECT_EQ(log.Warnings(), (Names{"Tile Already Filled At 0 0"}));
  EXPECT_EQ(h.scene().FindObjectsOfType<MergeItem>(true).size(), 3u) << "nothing was created";
}

TEST(MergeBoardTest, AddItemReportsWhatIsMissing) {
  struct Case {
    const char* what;
    int row, col;
    const char* chain;
    int level;
    // Expected text in the order it is logged, compared exactly; "No  Tile Found" has two spaces.
    // An unknown chain warns twice, an absent level of a known chain once.
    Names warnings;
  };
  const Case cases[] = {
      {"cell outside the grid", 5, 0, "Gem", 1, {"Out Of Range", "No  Tile Found"}},
      {"unknown chain", 0, 0, "Pearl", 1, {"Pearl Key Does Not Exist", "Unit Not Found"}},
      {"missing level", 0, 0, "Gem", 9, {"Item Base Not Found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardHarness h(OpenBoard(2, 2));
    h.Launch();
    LogCapture log;
    EXPECT_EQ(h.board().AddItem(c.row, c.col, c.chain, c.level, true), nullptr);
    EXPECT_EQ(log.Warnings(), c.warnings);
    EXPECT_TRUE(h.scene().FindObjectsOfType<MergeItem>(true).empty());
  }
}

TEST(MergeBoardTest, AddItemToStackReportsWhatIsMissing) {
  BoardHarness h(OpenBoard(1, 1));
  h.Launch();
  LogCapture log;
  EXPECT_EQ(h.board().AddItemToStack("Pearl", 1, false), nullptr);
  EXPECT_EQ(h.board().AddItemToStack("Gem", 7, false), nullptr);
  EXPECT_EQ(log.Warnings(), (Names{"Pearl Key Does Not Exist", "Pearl Unit Not Found", "Gem Item Base Not Found"}));
  EXPECT_TRUE(h.stack().itemStack.empty());
}

TEST(MergeBoardTest, AddGeneratedItemOnAFullBoardStillAnnouncesAndFails) {
  BoardContent content = OpenBoard(1, 1);
  content.boardItems = {{0, 0, "Gem", 1}};
  BoardHarness h(content);
  h.Launch();
  Names raised;
  h.board().boardFullEvent.Subscribe([&] { raised.push_back("full"); });
  h.board().newItemAddedEvent.Subscribe([&] { raised.push_back("added"); });
  LogCapture log;

  EXPECT_FALSE(h.board().AddGeneratedItem({0, 0, 0}, "Gem", 1, true));
  // newItemAddedEvent is raised even though nothing was added, after boardFullEvent. Listeners
  // must not take it as proof of a new item; the return value tells that.
  EXPECT_EQ(raised, (Names{"full", "added"}));
  EXPECT_EQ(log.Warnings(), (Names{"No Empty Tile Found"}));
}

TEST(MergeBoardTest, AddGeneratedItemMovesTheNewItemFromItsSource) {
  BoardContent content = OpenBoard(1, 2);
  content.boardItems = {{0, 0, "Spring", 1}};
  BoardHarness h(content);
  h.Launch();
  int added = 0;
  h.board().newItemAddedEvent.Subscribe([&] { ++added; });
  const Vec3 source = h.At(0, 0)->GetPosition();

  ASSERT_TRUE(h.board().AddGeneratedItem(source, "Gem", 1, false));
  // The tile owns the item at once, while the picture still has to travel: the position equals the
  // source now and the tile's own after 0.3 seconds. Code that needs an item's place must ask the
  // tile, not the position.
  MergeItem* made = h.At(0, 1)->GetItemInTile();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetPosition(), source) << "it starts at the generator";
  EXPECT_EQ(added, 1);
  EXPECT_EQ(h.board().itemsInBoard.size(), 2u);
  h.StepSeconds(0.3);
  EXPECT_EQ(made->GetPosition(), h.At(0, 1)->GetPosition());
  EXPECT_EQ(made->transform().parent(), &h.At(0, 1)->itemHolder->transform()) << "it rests on its tile";

  // Both tiles are filled by now, so each call fails for lack of room. The chain is looked up
  // before a tile is sought, hence Pearl adds its own warning; the level is not reached, so level
  // 8 adds none.
  LogCapture log;
  EXPECT_FALSE(h.board().AddGeneratedItem(source, "Gem", 8, false));
  EXPECT_FALSE(h.board().AddGeneratedItem(source, "Pearl", 1, false));
  EXPECT_EQ(log.Warnings(), (Names{"No Empty Tile Found", "Pearl Key Does Not Exist", "No Empty Tile Found"}));
}

TEST(MergeBoardTest, PressingTheStackPlacesTheTopItem) {
  BoardContent content = OpenBoard(1, 2);
  content.boardItems = {{0, 0, "Gem", 1}};
  content.stackItems = {{0, 0, "Rock", 1}, {0, 0, "Spring", 1}};
  BoardHarness h(content);
  h.Launch();
  int added = 0;
  h.board().newItemAddedEvent.Subscribe([&] { ++added; });
  MergeItem* top = h.stack().LookAtTop();
  ASSERT_FALSE(top->gameObject().activeSelf()) << "stack items wait hidden";

  h.Press(StackCentre());
  h.Step();
  EXPECT_EQ(h.At(0, 1)->GetItemInTile(), top) << "a press, not a release, takes the item";
  EXPECT_TRUE(top->gameObject().activeSelf());
  EXPECT_EQ(StackNames(h.stack()), (Names{"Rock 1"}));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(h.SavedJson()["stackItemSaveObjs"].size(), 1u) << "saved at once";
  EXPECT_EQ(h.stack().topIcon->sprite.glyph, "🪨");
  h.Release(StackCentre());
  h.Step();
}

TEST(MergeBoardTest, PressingTheStackOnAFullBoardOrWhenEmptyChangesNothing) {
  BoardContent content = OpenBoard(1, 1);
  content.stackItems = {{0, 0, "Gem", 1}};
  {
    content.boardItems = {{0, 0, "Rock", 1}};
    BoardHarness h(content);
    h.Launch();
    int full = 0;
    // A full board met through the stack gives a warning only. boardFullEvent stays silent here,
    // in contrast to AddGeneratedItem.
    h.board().boardFullEvent.Subscribe([&] { ++full; });
    LogCapture log;
    h.stack().TapHandler();
    EXPECT_EQ(log.Warnings(), (Names{"Board is Full"}));
    EXPECT_EQ(StackNames(h.stack()), (Names{"Gem 1"}));
    EXPECT_EQ(full, 0);
  }
  {
    // The board has a free tile this time, so the empty stack is the sole reason nothing happens:
    // no log line, no event and no change to the file.
    content.boardItems = {};
    content.stackItems = {};
    BoardHarness h(content);
    h.Launch();
    EXPECT_FALSE(h.stack().topIcon->enabled());
    EXPECT_FALSE(h.stack().backgroundImage->gameObject().activeSelf());
    int added = 0;
    h.board().newItemAddedEvent.Subscribe([&] { ++added; });
    LogCapture log;
    const std::string before = h.SavedText();
    h.stack().TapHandler();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(added, 0);
    EXPECT_EQ(h.SavedText(), before);
  }
}

TEST(MergeBoardTest, UnreadableSaveIsKeptAsideAndTheBoardStartsAfresh) {
  // A valid object without any of the record's fields would load as a board of locked tiles.
  const std::pair<const char*, const char*> cases[] = {{"{\"tileUnits\":[{\"row\":0,", "not valid JSON"},
                                                       {"{\"tileUnits\":5}", "tileUnits/not an array"},
                                                       {"[1,2,3]", "not a JSON object"},
                                                       {"{}", "none of the record's fields"},
                                                       {"{\"tiles\":[]}", "none of the record's fields"}};
  for (const auto& [text, problem] : cases) {
    SCOPED_TRACE(text);
    BoardContent content = OpenBoard(1, 2);
    content.stackItems = {{0, 0, "Gem", 1}};
    BoardHarness h(content);
    // An older copy already sits under the name used for keeping files aside. The newest damaged
    // file has to replace it, which the ReadAll check below proves.
    ASSERT_TRUE(h.storage.WriteAll("Board.data.corrupt", "an older corrupt file"));
    ASSERT_TRUE(h.storage.WriteAll(MergeBoard::saveFileName, text));
    LogCapture log;
    h.Launch();

    EXPECT_EQ(h.storage.ReadAll("Board.data.corrupt").value_or(""), text);
    EXPECT_TRUE(log.HasWarning("Board.data could not be read (" + std::string(problem) +
                               "); it was kept as Board.data.corrupt and a fresh one is started"))
        << ::testing::PrintToString(log.Warnings());
    EXPECT_EQ(StackNames(h.stack()), (Names{"Gem 1"})) << "first-time setup";
    EXPECT_TRUE(h.SavedJson().is_object()) << "a fresh save replaces the unreadable one";
  }
}

TEST(MergeBoardTest, AnUnreadableSaveGivesWayToItsPreviousGeneration) {
  BoardContent content = OpenBoard(1, 3);
  content.boardItems = {{0, 0, "Gem", 1}};
  BoardHarness h(content);
  h.Launch();
  // The last argument true saves at once. Launch writes Gem 1, this call adds Rock 1, and the next
  // adds Gem 3, so the previous generation holds two items when the third write is done.
  h.board().AddItem(0, 1, "Rock", 1, true);
  h.board().AddItem(0, 2, "Gem", 3, true);
  // Writes straight to storage without moving generations along; otherwise Board.data.previous
  // would hold the Gem 3 as well and the last check would fail.
  ASSERT_TRUE(h.storage.WriteAll(MergeBoard::saveFileName, "{\"tileUnits\":["));
  LogCapture log;
  h.Launch();
  EXPECT_TRUE(log.HasWarning("Board.data could not be read (not valid JSON); it was kept as Board.data.corrupt and "
                             "Board.data.previous was loaded instead"));
  EXPECT_EQ(ItemOn(h.At(0, 0)), "Gem 1");
  EXPECT_EQ(ItemOn(h.At(0, 1)), "Rock 1") << "as saved one write before the last";
  EXPECT_EQ(ItemOn(h.At(0, 2)), "");
}

TEST(MergeBoardTest, AnUnreadableSaveThatCannotBeKeptAsideIsNeverOverwritten) {
  BoardHarness h(OpenBoard(1, 2));
  ASSERT_TRUE(h.storage.WriteAll(MergeBoard::saveFileName, "{broken"));
  // A folder in the way of the copy makes the rename fail.
  std::filesystem::create_directories(h.storage.PathOf("Board.data.corrupt") / "in-the-way");
  LogCapture log;
  h.Launch();
  EXPECT_TRUE(log.HasWarning("Board.data could not be read (not valid JSON) nor kept aside, so it is not written "
                             "this session; a fresh one is started"));
  h.board().AddItem(0, 0, "Gem", 1, true);
  h.StepSeconds(5.5);
  h.engine.Quit();
  EXPECT_EQ(h.SavedText(), "{broken");
}

TEST(MergeBoardTest, QuittingBeforeTheFirstFrameKeepsTheSave) {
  BoardContent content = OpenBoard(1, 2);
  content.boardItems = {{0, 1, "Gem", 3}};
  BoardHarness h(content);
  h.Launch();
  const std::string saved = h.SavedText();
  // The new scene's tiles do not hold the saved items yet. A save on quitting now would write an
  // empty board over the gem, so the board must not write before it has loaded.
  h.engine.scenes().LoadNow(kSceneIndex);  // built and woken, not yet loaded
  h.engine.Quit();
  EXPECT_EQ(h.SavedText(), saved);
}

TEST(MergeBoardTest, RecordsThatNoLongerFitAreDroppedWithTheirWarnings) {
  BoardHarness h(OpenBoard(2, 2));
  ASSERT_TRUE(h.storage.WriteAll(
      MergeBoard::saveFileName,
      R"({"tileUnits":[{"row":0,"col":0,"isTileLocked":false,"isTileHalfLocked":false},)"
      R"({"row":7,"col":0,"isTileLocked":false,"isTileHalfLocked":false}],)"
      R"("itemSaveObjs":[{"itemName":"Gem","itemLevel":1,"row":0,"col":0,"componentSaveObjs":[]},)"
      R"({"itemName":"Gem","itemLevel":1,"row":3,"col":3,"componentSaveObjs":[]},)"
      R"({"itemName":"Pearl","itemLevel":1,"row":0,"col":1,"componentSaveObjs":[]},)"
      R"({"itemName":"Gem","itemLevel":9,"row":1,"col":1,"componentSaveObjs":[]}],)"
      R"("stackItemSaveObjs":[{"itemName":"Opal","itemLevel":1,"row":-1,"col":-1,"componentSaveObjs":[]},)"
      R"({"itemName":"Rock","itemLevel":1,"row":-1,"col":-1,"componentSaveObjs":[]}]})"));
  LogCapture log;
  h.Launch();

  // In load order: the unit at (7, 0) and the item at (3, 3) give one Out Of Range each, the chain
  // Pearl two warnings, Gem level 9 one, and the stack's Opal two with its name in front. A bad
  // record is skipped and the ones after it are still loaded.
  EXPECT_EQ(log.Warnings(), (Names{"Out Of Range", "Out Of Range", "Pearl Key Does Not Exist", "Unit Not Found",
                                   "Item Base Not Found", "Opal Key Does Not Exist", "Opal Unit Not Found"}));
  EXPECT_EQ(log.CountWarning("Out Of Range"), 2);
  int itemNull = 0;
  for (const std::string& info : log.Infos()) itemNull += info == "Item Null";
  EXPECT_EQ(itemNull, 3);
  EXPECT_EQ(ItemOn(h.At(0, 0)), "Gem 1");
  EXPECT_EQ(StackNames(h.stack()), (Names{"Rock 1"}));
  EXPECT_EQ(LockOf(h.At(0, 0)), "open");
  EXPECT_EQ(LockOf(h.At(1, 1)), "locked") << "cells without a saved unit stay locked";
  // Launch has already written the reduced state: four item records shrink to one, and two tile
  // units become the four cells of the grid.
  const Json saved = h.SavedJson();
  EXPECT_EQ(saved["itemSaveObjs"].size(), 1u);
  EXPECT_EQ(saved["stackItemSaveObjs"].size(), 1u);
  EXPECT_EQ(saved["tileUnits"].size(), 4u);
}

TEST(MergeBoardTest, SavesEveryFiveRealSecondsAndOnQuit) {
  BoardHarness h(OpenBoard(1, 3));
  h.Launch();
  h.engine.SetTimeScale(0);  // real time, not game time
  // false leaves the item unsaved, so it reaches the file through the timer: nothing after 4.9
  // seconds, written by 5.1.
  h.board().AddItem(0, 0, "Gem", 1, false);
  h.StepSeconds(4.9);
  EXPECT_EQ(h.SavedJson()["itemSaveObjs"].size(), 0u);
  h.StepSeconds(0.2);
  EXPECT_EQ(h.SavedJson()["itemSaveObjs"].size(), 1u);

  h.board().AddItem(0, 1, "Gem", 1, false);
  h.engine.Quit();
  EXPECT_EQ(h.SavedJson()["itemSaveObjs"].size(), 2u);
}

TEST(MergeBoardTest, DisabledBoardStopsItsPeriodicSave) {
  BoardHarness h(OpenBoard(1, 2));
  h.Launch();
  h.board().SetEnabled(false);
  // Disabling stops the timer but not the board itself: the item is accepted now and turns up in
  // the file once the board is enabled again.
  h.board().AddItem(0, 0, "Gem", 1, false);
  h.StepSeconds(6);
  EXPECT_EQ(h.SavedJson()["itemSaveObjs"].size(), 0u);
  h.board().SetEnabled(true);
  h.StepSeconds(5.1);
  EXPECT_EQ(h.SavedJson()["itemSaveObjs"].size(), 1u);
}

TEST(MergeBoardTest, TilesOutsideTheGridAreNotRegistered) {
  BoardHarness h(OpenBoard(1, 2));
  // Launch builds from h.content, so the content can still be changed after the harness is made.
  // Row 3 lies outside the 1 x 2 grid, and the tile gets no unit in the save.
  h.content.tiles.push_back({3, 0, false});
  LogCapture log;
  h.Launch();
  EXPECT_TRUE(log.HasWarning("Tile Indices Out of Range"));
  EXPECT_EQ(h.SavedJson()["tileUnits"].size(), 2u);
}

TEST(MergeBoardTest, ASecondBoardRemovesItself) {
  BoardHarness h(OpenBoard(1, 1));
  h.Launch();
  MergeBoard* first = &h.board();
  BuiltBoard second = BuildBoard(h.scene(), h.content, h.db);
  h.Step();
  EXPECT_EQ(MergeBoard::Instance(), first);
  EXPECT_EQ(h.scene().FindObjectsOfType<MergeBoard>().size(), 1u);
  h.Launch();
  EXPECT_EQ(MergeBoard::Instance(), &h.board()) << "the next scene's board takes over";
}

TEST(MergeBoardTest, StateShowsEveryCellAndTheStackTopFirst) {
  BoardContent content = OpenBoard(1, 2);
  content.unlockedTiles = {{0, 0}};
  content.boardItems = {{0, 0, "Gem", 2}};
  content.stackItems = {{0, 0, "Rock", 1}, {0, 0, "Gem", 1}};
  BoardHarness h(content);
  h.Launch();
  // A locked, empty cell still appears, with a null item, so the list has rowSize * colSize cells.
  // Gem leads the stack list because it was pushed last.
  EXPECT_EQ(h.State(), Json::parse(R"({"board":{"rowSize":1,"colSize":2,"cells":[)"
                                   R"({"row":0,"col":0,"lock":"unlocked","item":{"chain":"Gem","level":2}},)"
                                   R"({"row":0,"col":1,"lock":"locked","item":null}]},)"
                                   R"("stack":[{"chain":"Gem","level":1},{"chain":"Rock","level":1}]})"));
}

}  // namespace
