// The opening board under quick greedy play: the shipped one leaves room through the first
// minute, and a crowded one is caught filling up.
#include "app/play/opening_board_trial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/shipped_content.h"
#include "platform/core/log.h"
#include "temp_dir.h"

namespace {

bool IsOpen(const BoardContent& board, int row, int col) {
  return std::find(board.unlockedTiles.begin(), board.unlockedTiles.end(), TileCoord{row, col}) !=
         board.unlockedTiles.end();
}

// The shipped content with every open tile but one taken by items that have no twin, and
// one item waiting in the stack: its first move fills the board.
GameContent Crowded() {
  GameContent content = ShippedContent();
  BoardContent& board = content.merge.board;
  std::erase_if(board.boardItems, [&](const ItemToAddToBoard& item) {
    return IsOpen(board, item.row, item.col) && item.name != "CrystalGenerator";
  });
  const std::vector<std::pair<std::string, int>> distinct = {{"Crystal", 3}, {"Crystal", 4}, {"Crystal", 5},
                                                            {"Crystal", 6}, {"Crystal", 7}, {"Saber", 3},
                                                            {"Saber", 4},   {"Saber", 5},   {"Potion", 4},
                                                            {"Potion", 5}};
  size_t next = 0;
  for (const TileCoord& tile : board.unlockedTiles) {
    const bool taken = std::any_of(board.boardItems.begin(), board.boardItems.end(), [&](const ItemToAddToBoard& item) {
      return item.row == tile.row && item.col == tile.col;
    });
    if (!taken && next < distinct.size())
      board.boardItems.push_back({tile.row, tile.col, distinct[next].first, distinct[next].second}), ++next;
  }
  board.stackItems = {{0, 0, "Forge", 1}};
  return content;
}

TEST(OpeningBoardTrialTest, TheShippedOpeningBoardLeavesRoomThroughTheFirstMinute) {
  Log::SetEcho(false);
  for (uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    TempDir dir;
    const OpeningBoardTrialResult result =
        RunOpeningBoardTrial(ShippedContent(), {.seed = seed, .seconds = 60, .dataFolder = dir.path / "data"});
    EXPECT_EQ(result.fullAtSeconds, std::nullopt) << "after " << result.moves << " moves";
    // A minute of quick play is dozens of moves, a good part of them generator taps.
    EXPECT_GE(result.moves, 30);
    EXPECT_GE(result.activations, 10);
  }
}

TEST(OpeningBoardTrialTest, ACrowdedOpeningBoardIsFullAtTheFirstMove) {
  Log::SetEcho(false);
  TempDir dir;
  const OpeningBoardTrialResult result =
      RunOpeningBoardTrial(Crowded(), {.seed = 1, .seconds = 60, .dataFolder = dir.path / "data"});
  ASSERT_TRUE(result.fullAtSeconds.has_value());
  EXPECT_LT(*result.fullAtSeconds, 5);
  EXPECT_EQ(result.moves, 1);
  EXPECT_EQ(result.activations, 0);
}

}  // namespace
