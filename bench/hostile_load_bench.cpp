// Starts over saves far larger than play makes, as a hostile or runaway file could hold
// them: a stack of tens of thousands of items, tens of thousands of completed tasks, a
// settings file of a hundred thousand keys. Each must load in time linear in its size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/scenes/main_scene.h"
#include "shipped_content.h"
#include "merge/merge_board.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/clock.h"
#include "platform/io/save_obj.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_task_system.h"

namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder(const char* what) {
  fs::path dir = fs::temp_directory_path() / "merge-arena-";
  dir += what;
  dir += "-" + std::to_string(getpid());
  fs::remove_all(dir);
  return dir;
}

// The shipped game over its own data folder, started as often as the benchmark asks.
struct GameStart {
  fs::path dir;
  Storage storage{dir};
  Clock clock{DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0};
  Settings settings{storage};
  Engine engine{clock, storage, settings, 1};
  const GameContent& content = ShippedContent();
  MainSceneObjects made;

  explicit GameStart(fs::path folder) : dir(std::move(folder)) {
    Log::SetEcho(false);
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    Start();  // the first-time setup writes the files that the benchmark then enlarges
  }
  ~GameStart() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  /// The previous run's scene goes, the main scene is built and its first frame loads the saves.
  void Start() {
    engine.scenes().LoadNow(MainScene::kBuildIndex);
    engine.Frame(1.0 / 60);
  }
};

// Board.data with `count` stack items; Board.data keeps its shape, only the stack grows.
void BM_LoadStackItems(benchmark::State& state) {
  GameStart game(ScratchFolder("stack-bench"));
  Json board = Json::parse(*game.storage.ReadAll(MergeBoard::saveFileName));
  Json& stack = board["stackItemSaveObjs"] = Json::array();
  for (int i = 0; i < state.range(0); ++i)
    stack.push_back({{"itemName", "Battery"}, {"itemLevel", 1 + i % 2}, {"row", -1}, {"col", -1},
                     {"componentSaveObjs", Json::array()}});
  const std::string text = board.dump();
  for (auto _ : state) {
    state.PauseTiming();
    game.storage.WriteAll(MergeBoard::saveFileName, text);
    state.ResumeTiming();
    game.Start();
  }
  state.counters["stack"] = static_cast<double>(game.made.stack->itemStack.size());
}
BENCHMARK(BM_LoadStackItems)->Arg(10'000)->Arg(30'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// MergeSystem.data whose completed list holds `count` completions, replayed at every start.
// Repeats of the first eight tasks mix priorities as the shipped rewards do.
void BM_LoadCompletedTasks(benchmark::State& state) {
  GameStart game(ScratchFolder("tasks-bench"));
  Json tasks = Json::parse(*game.storage.ReadAll(MergeTaskSystem::saveFileName));
  Json& completed = tasks["completedTaskIDs"] = Json::array();
  for (int i = 0; i < state.range(0); ++i) completed.push_back(1 + i % 8);
  game.storage.WriteAll(MergeTaskSystem::saveFileName, tasks.dump());
  for (auto _ : state) game.Start();
  state.counters["rewards"] = static_cast<double>(game.made.tasks.characterSetup->statModifiers().size());
}
BENCHMARK(BM_LoadCompletedTasks)->Arg(30'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// settings.json with `count` keys besides the game's own.
void BM_LoadSettingsKeys(benchmark::State& state) {
  const fs::path dir = ScratchFolder("settings-bench");
  Storage storage(dir);
  std::string text = "{";
  for (int i = 0; i < state.range(0); ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"Music\":1}";
  storage.WriteAll(Settings::kFileName, text);
  for (auto _ : state) {
    const Settings settings(storage);
    benchmark::DoNotOptimize(settings.GetInt("Music"));
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadSettingsKeys)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
