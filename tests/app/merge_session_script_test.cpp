// A short merge session on the shipped board, played by a script through the game binary
// with the same object names a player's taps land on: take from the stack, move what came
// out, merge a pair. The saved board and the state snapshot must both tell the outcome.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/board_json.h"
#include "app/game_run.h"
#include "platform/io/save_obj.h"

namespace {

// Plans a short session from the shipped board.json, plays it through the game binary and checks
// the outcome twice. Session::Plan works out which tiles the script must touch and what the merge
// should give. The test writes those moves to a script file, runs the game on a fresh data folder,
// and builds the expected board from the plan. SavedItems and ReportedItems turn two differently
// shaped JSON files into the same map, so both compare against that one expectation.
struct Item {
  std::string chain;
  int level = 0;
  // Equality covers chain and level together, which serves both the search for a mergeable pair
  // and the comparison of whole boards.
  friend bool operator==(const Item&, const Item&) = default;
};

// What the shipped board.json starts with, and the moves the session makes on it.
struct Session {
  std::map<Cell, Item> items;
  std::vector<Item> stack;  // in file order: the last one is the top
  Cell firstEmpty, secondEmpty;
  Cell mergeFrom, mergeTo;
  Item merged;

  // Returns nothing when the board cannot carry the whole session: an empty stack, fewer than two
  // free tiles, or no equal pair. Missing keys read as empty lists or zero sizes, so an incomplete
  // file ends in the same result instead of an exception.
  static std::optional<Session> Plan(const Json& board) {
    Session s;
    const std::set<Cell> unlocked = Cells(board.value("unlockedTiles", Json::array()));
    const std::set<Cell> halfLocked = Cells(board.value("halfLockedTiles", Json::array()));
    const std::set<Cell> removeOnly = Cells(board.value("removeOnlyCells", Json::array()));
    for (const Json& item : board.value("boardItems", Json::array()))
      s.items[{item.value("row", -1), item.value("col", -1)}] = {item.value("chain", ""), item.value("level", 0)};
    for (const Json& item : board.value("stackItems", Json::array()))
      s.stack.push_back({item.value("chain", ""), item.value("level", 0)});
    // A half-locked tile does not count as open even if it is also listed as unlocked.
    auto open = [&](Cell c) { return unlocked.count(c) && !halfLocked.count(c); };

    // The board places a stack item on the first empty open tile, row by row.
    std::vector<Cell> empty;
    // The scan order matters: the script drags from firstEmpty, so this must predict the very tile
    // the stack item lands on.
    for (int r = 0; r < board.value("rowSize", 0); ++r)
      for (int c = 0; c < board.value("colSize", 0); ++c)
        if (open({r, c}) && !s.items.count({r, c}) && !removeOnly.count({r, c})) empty.push_back({r, c});
    // The second free tile is where the script drags the item taken from the stack.
    if (empty.size() < 2 || s.stack.empty()) return std::nullopt;
    s.firstEmpty = empty[0];
    s.secondEmpty = empty[1];

    std::vector<Cell> pairable;
    for (const auto& [cell, item] : s.items)
      if (open(cell) && !removeOnly.count(cell)) pairable.push_back(cell);
    // The first equal pair found is used. Two items of level 1, for example, become one item of
    // level 2 on mergeTo, and mergeFrom ends up empty.
    for (size_t i = 0; i < pairable.size(); ++i)
      for (size_t j = i + 1; j < pairable.size(); ++j)
        if (s.items[pairable[i]] == s.items[pairable[j]]) {
          s.mergeFrom = pairable[i];
          s.mergeTo = pairable[j];
          s.merged = {s.items[pairable[i]].chain, s.items[pairable[i]].level + 1};
          return s;
        }
    return std::nullopt;
  }
};

std::map<Cell, Item> SavedItems(const Json& saved) {
  std::map<Cell, Item> items;
  for (const Json& item : saved["itemSaveObjs"])
    items[{item["row"].get<int>(), item["col"].get<int>()}] = {item["itemName"], item["itemLevel"]};
  return items;
}

// The snapshot lists empty cells too, with a null item. They are skipped so that the map holds
// occupied cells only, as the saved board's does.
std::map<Cell, Item> ReportedItems(const Json& state) {
  std::map<Cell, Item> items;
  for (const Json& cell : state["board"]["cells"])
    if (!cell["item"].is_null())
      items[{cell["row"].get<int>(), cell["col"].get<int>()}] = {cell["item"]["chain"], cell["item"]["level"]};
  return items;
}

TEST(MergeSessionScriptTest, TakeMoveAndMergeShowInTheSavedBoardAndTheSnapshot) {
  const std::filesystem::path content = MERGE_ARENA_SOURCE_CONTENT_DIR;
  const std::optional<Session> session = Session::Plan(ReadJson(content / "board.json"));
  ASSERT_TRUE(session) << "the shipped board needs a stack item, two empty open tiles and an equal pair";
  const Item top = session->stack.back();

  TempDir dir;
  const auto data = dir.path / "data", script = dir.path / "session.txt", state = dir.path / "state.json";
  SeedPlayedSettings(data);
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the game starts. The steps are spaced out because the first drag needs the item that
  // the tap brought out.
  std::ofstream(script) << kOpenMergeBoard << "at 0.5 tap @ItemStack\n"
                        << "at 1.0 drag " << TileTarget(session->firstEmpty) << " " << TileTarget(session->secondEmpty)
                        << " 0.3\n"
                        << "at 1.8 drag " << TileTarget(session->mergeFrom) << " " << TileTarget(session->mergeTo) << " 0.3\n"
                        << "at 2.6 quit\n";
  const GameRunResult run = RunGame("--headless --start-scene Main --seconds 10 --content-dir " + content.string() + " --data-dir " +
                                        data.string() + " --script " + script.string() + " --state-out " +
                                        state.string(),
                                    dir);
  ASSERT_EQ(run.status, 0) << run.stderrText;

  // Starts from the shipped items and applies the session. firstEmpty stays absent because the
  // item passed through it, and secondEmpty cannot clash with the merge since it was free from the
  // start.
  std::map<Cell, Item> expected = session->items;
  expected.erase(session->mergeFrom);
  expected[session->mergeTo] = session->merged;
  expected[session->secondEmpty] = top;

  const Json saved = ReadJson(data / "Board.data");
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(SavedItems(saved), expected);
  EXPECT_EQ(saved["stackItemSaveObjs"].size(), session->stack.size() - 1);

  const Json snapshot = ReadJson(state);
  ASSERT_TRUE(snapshot.is_object());
  EXPECT_EQ(snapshot["scene"], "Main");
  EXPECT_EQ(snapshot["view"], "MergeView");
  EXPECT_EQ(ReportedItems(snapshot), expected);
  ASSERT_EQ(snapshot["stack"].size(), session->stack.size() - 1);
  // The snapshot runs from the top down while the plan keeps file order, so the index is reversed.
  // With three items planned, the last was taken: entry 0 is compared with item 1, and entry 1
  // with item 0. Writing the bound as i + 1 keeps the unsigned arithmetic from going below zero.
  for (size_t i = 0; i + 1 < session->stack.size(); ++i) {
    const Item& below = session->stack[session->stack.size() - 2 - i];
    EXPECT_EQ(snapshot["stack"][i]["chain"], below.chain) << "top first";
    EXPECT_EQ(snapshot["stack"][i]["level"], below.level);
  }
  EXPECT_EQ(snapshot["energy"]["total"], snapshot["energy"]["max"]) << "moves and merges cost nothing";
}

}  // namespace
