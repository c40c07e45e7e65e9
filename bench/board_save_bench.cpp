// Saving and loading a full board: every cell of the shipped grid open and holding an
// item, a generator on every seventh, so each save and load carries component records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/scenes/main_scene.h"
#include "shipped_content.h"
#include "merge/merge_board.h"
#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/save_manager.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"

namespace {

GameContent FullBoardContent() {
  GameContent content = ShippedContent();
  BoardContent& board = content.merge.board;
  board.unlockedTiles.clear();
  board.halfLockedTiles.clear();
  board.boardItems.clear();
  board.stackItems.clear();
  int cell = 0;
  for (const TileSetup& tile : board.tiles) {
    board.unlockedTiles.push_back({tile.row, tile.col});
    if (cell % 7 == 0) {
      board.boardItems.push_back({tile.row, tile.col, "CrystalGenerator", 1});
    } else {
      board.boardItems.push_back({tile.row, tile.col, "Crystal", 1 + cell % 5});
    }
    ++cell;
  }
  for (int i = 0; i < 10; ++i) board.stackItems.push_back({0, 0, "Battery", 1 + i % 2});
  return content;
}

struct FullBoard {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("merge-arena-board-bench-" + std::to_string(getpid()));
  Storage storage{dir};
  Clock clock{DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0};
  Settings settings{storage};
  Engine engine{clock, storage, settings, 1};
  GameContent content = FullBoardContent();
  MainSceneObjects made;

  FullBoard() {
    Log::SetEcho(false);
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    Launch();  // the first-time setup writes the full board
  }
  ~FullBoard() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void Launch() {
    engine.scenes().LoadNow(MainScene::kBuildIndex);
    engine.Frame(1.0 / 60);
  }
};

// The game thread's cost of one board save. Written where it is made (arg 0: the write and
// its syncs on the game thread, as before), or handed to the background writer (arg 1),
// which is drained between iterations so each save pays for a queue that is idle, as
// between the moves of a game.
void BM_SaveFullBoard(benchmark::State& state) {
  FullBoard b;
  const bool onTheWriter = state.range(0) == 1;
  if (onTheWriter) b.storage.StartBackgroundWriter();
  for (auto _ : state) {
    b.made.board->SaveBoard();
    state.PauseTiming();
    b.storage.Flush();
    state.ResumeTiming();
  }
  state.SetLabel(onTheWriter ? "background writer" : "written on the game thread");
  state.counters["items"] = static_cast<double>(b.made.board->itemsInBoard.size());
  state.counters["bytes"] = static_cast<double>(b.storage.ReadAll(MergeBoard::saveFileName)->size());
}
BENCHMARK(BM_SaveFullBoard)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_ParseFullBoardData(benchmark::State& state) {
  FullBoard b;
  const std::string text = *b.storage.ReadAll(MergeBoard::saveFileName);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::FromText<MergeBoardSaveObj>(text, error));
}
BENCHMARK(BM_ParseFullBoardData)->Unit(benchmark::kMicrosecond);

// A new start: the scene is built, Board.data read, every item created with its
// behaviours and records, and the board saved once more.
void BM_LoadFullBoard(benchmark::State& state) {
  FullBoard b;
  for (auto _ : state) b.Launch();
  state.counters["items"] = static_cast<double>(b.made.board->itemsInBoard.size());
}
BENCHMARK(BM_LoadFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace
