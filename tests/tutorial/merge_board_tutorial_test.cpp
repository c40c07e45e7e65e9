// The tutorial's board: the same fixed set-up on every visit, never read from or written
// to Board.data, and the grid check of the standard board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/board_fixture.h"
#include "tutorial/merge_board_tutorial.h"

namespace {

using namespace board_test;

// A 2 x 3 board: a gem on (0, 0) and a spring in the stack; row 0 open, (1, 0) half-locked.
BoardContent TutorialLayout() {
  BoardContent content;
  content.rowSize = 2;
  content.colSize = 3;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) content.tiles.push_back({r, c, false});
  content.boardItems = {{0, 0, "Gem", 1}};
  content.stackItems = {{0, 0, "Rock", 1}, {0, 0, "Spring", 1}};
  content.unlockedTiles = {{0, 0}, {0, 1}, {0, 2}};
  content.halfLockedTiles = {{1, 0}};
  return content;
}

struct TutorialBoardHarness : Harness {
  BoardContent content = TutorialLayout();
  BuiltBoard built;

  void Launch() {
    engine.scenes().Register(kSceneIndex, "Tutorial", [this](Scene& scene) {
      built = BuildBoard<MergeBoardTutorial>(scene, content, TinyDatabase());
    });
    engine.scenes().LoadNow(kSceneIndex);
    Step();
  }
};

TEST(MergeBoardTutorialTest, SetsUpItsListsWhateverBoardDataHolds) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "with a saved board" : "without one");
    TutorialBoardHarness h;
    const std::string playersBoard = R"({"tileUnits":[],"itemSaveObjs":[],"stackItemSaveObjs":[]})";
    if (saved) h.storage.WriteAll(MergeBoard::saveFileName, playersBoard);
    h.Launch();

    EXPECT_EQ(h.built.At(0, 0)->GetItemInTile()->GetItemName(), "Gem");
    EXPECT_EQ(StackNames(*h.built.stack), (std::vector<std::string>{"Spring 1", "Rock 1"}));
    EXPECT_FALSE(h.built.At(0, 2)->IsTileLocked());
    EXPECT_TRUE(h.built.At(1, 0)->IsTileHalfLocked());
    EXPECT_TRUE(h.built.At(1, 1)->IsTileLocked());
    EXPECT_EQ(h.built.board->itemsInBoard.size(), 1u);

    // Neither the periodic save, nor a save asked for, nor quitting writes the file.
    h.built.board->AddItem(0, 1, "Gem", 1, true);
    h.built.board->SaveBoard();
    h.StepSeconds(MergeBoard::kSaveInterval + 1);
    h.engine.Quit();
    EXPECT_EQ(h.storage.ReadAll(MergeBoard::saveFileName), saved ? std::optional(playersBoard) : std::nullopt);
  }
}

TEST(MergeBoardTutorialTest, TilesOutsideTheGridAreLeftOut) {
  const TileSetup outside[] = {{2, 0, false}, {0, 3, false}, {-1, 1, false}};
  for (const TileSetup& tile : outside) {
    SCOPED_TRACE(std::to_string(tile.row) + " " + std::to_string(tile.col));
    TutorialBoardHarness h;
    h.content.tiles.push_back(tile);
    LogCapture log;
    h.Launch();
    EXPECT_EQ(log.CountWarning("Tile Indices Out of Range"), 1);
    Tile* stray = h.built.tiles.back();
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NE(h.built.board->GetTileAt(r, c), stray);
  }
}

}  // namespace
