// A player's merge on the shipped board, played through the game binary by a script.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/board_json.h"
#include "app/game_run.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

// Two cells whose items share one chain and level. While candidates are being gathered, a single
// item is held with both cells the same.
struct Pair {
  Cell from, to;
  std::string chain;
  int level = 0;
};

// Two equal starting items on open cells (unlocked, not half-locked, not remove-only).
std::optional<Pair> EqualPairOnOpenCells(const Json& board) {
  // A missing list reads as empty. Without any unlocked tiles no item qualifies, and the result is
  // empty.
  const std::set<Cell> unlocked = Cells(board.value("unlockedTiles", Json::array()));
  const std::set<Cell> halfLocked = Cells(board.value("halfLockedTiles", Json::array()));
  const std::set<Cell> removeOnly = Cells(board.value("removeOnlyCells", Json::array()));
  std::vector<Pair> open;
  for (const Json& item : board.value("boardItems", Json::array())) {
    const Cell cell{item.value("row", -1), item.value("col", -1)};
    if (unlocked.count(cell) && !halfLocked.count(cell) && !removeOnly.count(cell))
      open.push_back({cell, cell, item.value("chain", ""), item.value("level", 0)});
  }
  // Starting at i + 1 keeps an item from pairing with itself. With Gem 1, Rock 1, Gem 1 on open
  // cells, the first and third are returned.
  for (size_t i = 0; i < open.size(); ++i)
    for (size_t j = i + 1; j < open.size(); ++j)
      if (open[i].chain == open[j].chain && open[i].level == open[j].level)
        return Pair{open[i].from, open[j].from, open[i].chain, open[i].level};
  return std::nullopt;
}

TEST(ScriptedMergeTest, DraggingAnItemOntoItsTwinMergesItInTheSavedBoard) {
  const std::filesystem::path content = MERGE_ARENA_SOURCE_CONTENT_DIR;
  // The cells are looked up in the shipped board, so the test keeps working when its items are
  // moved.
  const std::optional<Pair> pair = EqualPairOnOpenCells(ReadJson(content / "board.json"));
  ASSERT_TRUE(pair) << "the shipped board has no two equal items on open tiles";

  TempDir dir;
  const auto data = dir.path / "data", script = dir.path / "merge.txt";
  SeedPlayedSettings(data);
  // The drag ends at 0.8 seconds, well inside the two-second run.
  std::ofstream(script) << kOpenMergeBoard << "at 0.5 drag " << TileTarget(pair->from) << " " << TileTarget(pair->to)
                        << " 0.3\n";
  GameRunResult r = RunGame("--headless --start-scene Main --seconds 2 --content-dir " + content.string() + " --data-dir " +
                                data.string() + " --script " + script.string(),
                            dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;

  const Json saved = ReadJson(data / "Board.data");
  ASSERT_TRUE(saved.is_object());
  // Both stay empty unless the saved board has an item on that cell, which tells an empty cell
  // from a changed item.
  std::optional<Json> onFrom, onTo;
  for (const Json& item : saved["itemSaveObjs"]) {
    const Cell cell{item["row"].get<int>(), item["col"].get<int>()};
    if (cell == pair->from) onFrom = item;
    if (cell == pair->to) onTo = item;
  }
  // The message is evaluated only when the check fails, so the item is read only when there is
  // one.
  EXPECT_FALSE(onFrom) << "the dragged item is gone: " << onFrom->dump();
  ASSERT_TRUE(onTo);
  EXPECT_EQ((*onTo)["itemName"], pair->chain);
  // A merge raises the level by one: two items of level 1 leave one of level 2.
  EXPECT_EQ((*onTo)["itemLevel"], pair->level + 1);
}

}  // namespace
