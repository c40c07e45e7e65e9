// The balance of the shipped content, measured by the autoplayer: a fresh game played
// headless at a player's pace for 60 simulated minutes, energy regenerating on the
// simulated clock, sampled at 5, 15 and 60 minutes. One run per seed; the counters are the
// figures, and each run also prints them as one table row:
//
//   merge_bench --benchmark_filter=BM_Balance/
//
// Targets: the first three tasks within 5 minutes without waiting for energy
// (first3_tasks_s <= 300, energy_wait_before_3_s == 0); the starting energy runs out
// after 10 to 20 minutes (energy_short_s in 600..1200); no dead end (dead_ends == 0).
//
// The battle half: every level played from its start by the battle autoplayer, over
// several seeds, with three sets of stats (base, those after the tasks a player has done
// by then, those after every task) and both spawn pacings (the level manager's waits, and
// the waits zeroed as they are for the rest of a run that played the first level):
//
//   merge_bench --benchmark_filter=BattleBalance
//
// Targets: level 1 won at base stats in most seeds; every level won in most seeds with the
// stats a player has by then.
//
// Both modes: a first start played by the whole --autoplay for 180 simulated minutes, with
// the levels won, the level reached, the battles fought and the tasks done at 15, 60 and
// 180 minutes:
//
//   merge_bench --benchmark_filter=BothModes
//
// Target: level 10 won within three hours (level10_won_s <= 10800).
//
// Task costs: the energy each task's items cost from their generators (BM_TaskCosts below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/play/autoplay_director.h"
#include "app/play/autoplayer.h"
#include "app/play/battle_trial.h"
#include "app/play/opening_board_trial.h"
#include "app/scenes/main_scene.h"
#include "battle/level_manager.h"
#include "catalogue/merge_item_generator_base.h"
#include "shipped_content.h"
#include "merge/energy_manager.h"
#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"
#include "tasks/character_stats_calculation.h"
#include "tasks/merge_system.h"
#include "tasks/merge_task_system.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kCheckpoints[] = {5 * 60, 15 * 60, 60 * 60};

struct Checkpoint {
  int tasks = 0;
  int energy = 0;
  double boardFullSeconds = 0;
};

struct BalanceRun {
  Checkpoint at[3];
  std::optional<double> thirdTaskSeconds;
  double energyWaitBeforeThirdTask = 0;
  AutoplayStats stats;
};

// A fresh data folder, the shipped content and the game's headless set-up: a clock that
// follows the simulation and audio consumed at its pace. The player has finished the merge
// tutorial; `storedLevel` is the level reached, none for a first start.
class FreshGame {
 public:
  FreshGame(uint64_t seed, std::optional<int> storedLevel)
      : dir_(EmptyFolder(seed)),
        storage_(dir_),
        settings_(storage_),
        clock_(DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0),
        engine_(clock_, storage_, settings_, seed) {
    settings_.SetInt(MergeSystem::kMergeTutorialKey, 1);
    if (storedLevel) settings_.SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(*storedLevel));
    clock_.SetFollowsSimulation(true);
    audio_.Open(engine_.audio());
    const GameContent& content = ShippedContent();
    engine_.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                              [&content](Scene& scene) { BuildMainScene(scene, content); });
    engine_.scenes().LoadNow(MainScene::kBuildIndex);
  }
  ~FreshGame() {
    engine_.Quit();
    audio_.Close();
    std::filesystem::remove_all(dir_);
  }

  void Frame(InputSource& player) {
    QueueDueInput(player, engine_);
    engine_.Frame(kFrame);
    audio_.Advance(kFrame);
  }
  double Seconds() const { return engine_.time().unscaledTime; }
  int TasksDone() {
    if (!tasks_) tasks_ = engine_.scene().FindObjectOfType<MergeTaskSystem>();
    return tasks_ ? static_cast<int>(tasks_->completedTaskIDs.size()) : 0;
  }
  const LevelManager* Levels() { return engine_.scene().FindObjectOfType<LevelManager>(); }
  int Energy() const {
    const EnergyManager* energy = EnergyManager::Instance();
    return energy ? energy->totalEnergy() : 0;
  }

 private:
  static std::filesystem::path EmptyFolder(uint64_t seed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("merge-arena-balance-" + std::to_string(getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    return dir;
  }

  std::filesystem::path dir_;
  Storage storage_;
  Settings settings_;
  Clock clock_;
  Engine engine_;
  NullAudioBackend audio_;
  const MergeTaskSystem* tasks_ = nullptr;
};

// The merge mode alone: a player who has won a level opens the board with the main menu's
// gear and stays there.
BalanceRun PlayFreshGame(uint64_t seed) {
  BalanceRun run;
  FreshGame game(seed, 1);
  Autoplayer player;
  size_t next = 0;
  while (next < std::size(kCheckpoints)) {
    game.Frame(player);
    const int completed = game.TasksDone();
    const AutoplayStats& stats = player.Stats();
    if (completed >= 3 && !run.thirdTaskSeconds) {
      run.thirdTaskSeconds = stats.seconds;
      run.energyWaitBeforeThirdTask = stats.energyWaitSeconds;
    }
    if (game.Seconds() + 1e-9 >= kCheckpoints[next]) run.at[next++] = {completed, game.Energy(), stats.boardFullSeconds};
  }
  run.stats = player.Stats();
  return run;
}

double OrMinusOne(const std::optional<double>& seconds) { return seconds ? *seconds : -1; }

void BM_Balance(benchmark::State& state) {
  Log::SetEcho(false);
  const auto seed = static_cast<uint64_t>(state.range(0));
  BalanceRun run;
  for (auto _ : state) run = PlayFreshGame(seed);

  const char* minutes[] = {"5m", "15m", "60m"};
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string("tasks_") + minutes[i]] = run.at[i].tasks;
    state.counters[std::string("energy_") + minutes[i]] = run.at[i].energy;
    state.counters[std::string("full_pct_") + minutes[i]] = 100 * run.at[i].boardFullSeconds / kCheckpoints[i];
  }
  state.counters["first3_tasks_s"] = OrMinusOne(run.thirdTaskSeconds);
  state.counters["energy_wait_before_3_s"] = run.energyWaitBeforeThirdTask;
  state.counters["energy_short_s"] = OrMinusOne(run.stats.energyFirstShort);
  state.counters["energy_wait_s"] = OrMinusOne(run.stats.energyFirstWait);
  state.counters["board_filled_up"] = run.stats.boardFilledUp;
  state.counters["dead_ends"] = run.stats.deadEnds;

  static bool headerPrinted = false;
  if (!headerPrinted) {
    std::printf(
        "balance seed | tasks 5m 15m 60m | energy 5m 15m 60m | board full %% 5m 15m 60m | board filled up | "
        "first 3 tasks s | energy wait before 3rd s | energy short at s | first energy wait s | dead ends\n");
    headerPrinted = true;
  }
  std::printf(
      "balance %4d | %5d %3d %3d | %6d %3d %3d | %12.1f %4.1f %4.1f | %15d | %15.0f | %24.0f | %17.0f | %19.0f | %9d\n",
      static_cast<int>(seed), run.at[0].tasks, run.at[1].tasks, run.at[2].tasks, run.at[0].energy, run.at[1].energy,
      run.at[2].energy, 100 * run.at[0].boardFullSeconds / kCheckpoints[0],
      100 * run.at[1].boardFullSeconds / kCheckpoints[1], 100 * run.at[2].boardFullSeconds / kCheckpoints[2],
      run.stats.boardFilledUp, OrMinusOne(run.thirdTaskSeconds), run.energyWaitBeforeThirdTask,
      OrMinusOne(run.stats.energyFirstShort), OrMinusOne(run.stats.energyFirstWait), run.stats.deadEnds);
  std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_Balance)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

// The energy a level-1 item of `chain` costs from its cheapest generator, counting what a
// draw yields in level-1 items (a level-L item is worth 2^(L-1) of them); none when no
// generator makes the chain.
std::optional<double> EnergyPerFirstLevel(const MergeItemDatabase& items, const std::string& chain) {
  std::optional<double> cheapest;
  for (const MergeItemUnit& unit : items.unitList)
    for (const auto& entry : unit.list)
      for (const auto& component : entry->components) {
        const auto* generator = dynamic_cast<const MergeItemGeneratorBase*>(component.get());
        if (!generator) continue;
        double yield = 0, weights = 0;
        for (const ItemProbPair& pair : generator->GetItemProbPairs()) {
          weights += pair.prob;
          if (pair.name == chain) yield += pair.prob * std::ldexp(1.0, pair.level - 1);
        }
        if (yield <= 0) continue;
        const double cost = generator->GetReqEnergy() * weights / yield;
        cheapest = cheapest ? std::min(*cheapest, cost) : cost;
      }
  return cheapest;
}

// Each task's energy: its items built from level 1 out of their cheapest generators, and
// how long regeneration takes to pay for it. Items that no generator makes (battle rewards,
// chests) are left out and counted.
//
//   merge_bench --benchmark_filter=TaskCosts
//
// Target: no task costs more than about an hour of regeneration (max_task_regen_min <= 60).
void BM_TaskCosts(benchmark::State& state) {
  const GameContent& content = ShippedContent();
  const MergeItemDatabase& items = content.merge.itemDatabase;
  const double secondsPerUnit = content.merge.board.energy.restoreDuration;
  double most = 0, mostMinutes = 0;
  int unmade = 0;
  for (auto _ : state) {
    std::printf("task id | energy | regeneration min | items no generator makes\n");
    for (const auto& task : content.merge.taskDatabase.unitList) {
      double energy = 0;
      int notMade = 0;
      for (const auto& wanted : task->GetRequirements().requiredItems) {
        const std::optional<double> perFirst = EnergyPerFirstLevel(items, wanted->mergeItemName);
        if (!perFirst) {
          ++notMade;
          continue;
        }
        energy += *perFirst * std::ldexp(1.0, wanted->level - 1);
      }
      const double minutes = energy * secondsPerUnit / 60;
      std::printf("task %3d | %6.1f | %16.1f | %d\n", task->ID, energy, minutes, notMade);
      most = std::max(most, energy);
      mostMinutes = std::max(mostMinutes, minutes);
      unmade += notMade;
    }
  }
  state.counters["max_task_energy"] = most;
  state.counters["max_task_regen_min"] = mostMinutes;
  state.counters["items_no_generator_makes"] = unmade;
  std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_TaskCosts)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

constexpr double kBothModesCheckpoints[] = {15 * 60, 60 * 60, 180 * 60};

struct BothModesCheckpoint {
  int levelsWon = 0;
  int levelReached = 0;
  int battles = 0;
  int tasks = 0;
};

// Both modes from a first start, as --autoplay plays them: level 0 first, then the board
// and a battle whenever the board has had its turn and the energy allows.
void BM_BothModes(benchmark::State& state) {
  Log::SetEcho(getenv("BOTH_ECHO") != nullptr);
  const auto seed = static_cast<uint64_t>(state.range(0));
  BothModesCheckpoint at[3];
  std::optional<double> levelTenSeconds;
  for (auto _ : state) {
    FreshGame game(seed, std::nullopt);
    AutoplayDirector player;
    size_t next = 0;
    while (next < std::size(kBothModesCheckpoints)) {
      game.Frame(player);
      const std::vector<BattleOutcome>& battles = player.Battle().Outcomes();
      if (!levelTenSeconds && !battles.empty() && battles.back().won && battles.back().level == 10)
        levelTenSeconds = game.Seconds();
      if (game.Seconds() + 1e-9 < kBothModesCheckpoints[next]) continue;
      const LevelManager* levels = game.Levels();
      at[next++] = {player.LevelsWon(), levels ? levels->currentLevel : 0,
                    static_cast<int>(player.Battle().Outcomes().size()), game.TasksDone()};
    }
  }
  const char* minutes[] = {"15m", "60m", "180m"};
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string("won_") + minutes[i]] = at[i].levelsWon;
    state.counters[std::string("level_") + minutes[i]] = at[i].levelReached;
    state.counters[std::string("tasks_") + minutes[i]] = at[i].tasks;
  }
  state.counters["level10_won_s"] = OrMinusOne(levelTenSeconds);

  static bool headerPrinted = false;
  if (!headerPrinted) {
    std::printf("both modes seed | levels won 15m 60m 180m | level reached 15m 60m 180m | battles 15m 60m 180m | "
                "tasks 15m 60m 180m | level 10 won at s\n");
    headerPrinted = true;
  }
  std::printf("both modes %4d | %14d %3d %4d | %17d %3d %4d | %11d %3d %4d | %9d %3d %4d | %17.0f\n",
              static_cast<int>(seed), at[0].levelsWon, at[1].levelsWon, at[2].levelsWon, at[0].levelReached,
              at[1].levelReached, at[2].levelReached, at[0].battles, at[1].battles, at[2].battles, at[0].tasks,
              at[1].tasks, at[2].tasks, OrMinusOne(levelTenSeconds));
  std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_BothModes)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

constexpr int kBattleSeeds = 5;
constexpr int kLevels = 25;

enum class StatsSet { Base, ByThen, AllTasks };

// The tasks a player has handed in on reaching `level`: two a level, as the merge half
// of a fresh game plays them (see the fresh-game rows above), at most all of them.
int TasksByLevel(int level, int taskCount) { return std::min(taskCount, 2 * level); }

// The base stats changed by the rewards of the first `tasks` tasks, in their order.
CharacterStats StatsAfterTasks(const GameContent& content, int tasks) {
  CharacterStatsCalculation::Rewards rewards;
  for (const auto& task : content.merge.taskDatabase.unitList)
    if (task->ID <= tasks && task->GetReward()) rewards.push_back(task->GetReward());
  CharacterStatsCalculation calculation;
  return *calculation.CalculateStats(content.merge.board.baseStats, rewards);
}

void BM_BattleBalance(benchmark::State& state) {
  Log::SetEcho(false);
  const int level = static_cast<int>(state.range(0));
  const auto set = static_cast<StatsSet>(state.range(1));
  const bool zeroed = state.range(2) != 0;
  const GameContent& content = ShippedContent();
  const int taskCount = static_cast<int>(content.merge.taskDatabase.unitList.size());
  const int tasks = set == StatsSet::Base ? 0 : set == StatsSet::AllTasks ? taskCount : TasksByLevel(level, taskCount);
  const CharacterStats stats = StatsAfterTasks(content, tasks);

  int wins = 0, timeouts = 0;
  double winSeconds = 0, healthShare = 0, killShare = 0;
  for (auto _ : state) {
    wins = timeouts = 0;
    winSeconds = healthShare = killShare = 0;
    for (int seed = 1; seed <= kBattleSeeds; ++seed) {
      BattleTrialSetup setup;
      setup.level = level;
      setup.seed = static_cast<uint64_t>(seed);
      setup.stats = stats;
      setup.spawnWaitsZeroed = zeroed;
      setup.dataFolder = std::filesystem::temp_directory_path() /
                         ("merge-arena-battle-" + std::to_string(getpid()) + "-" + std::to_string(seed));
      const BattleTrialResult result = RunBattleTrial(content, setup);
      timeouts += result.timedOut;
      killShare += result.killTarget > 0 ? double(result.kills) / result.killTarget : 0;
      if (!result.won) continue;
      ++wins;
      winSeconds += result.seconds;
      healthShare += result.maxHealth > 0 ? result.health / result.maxHealth : 0;
    }
  }
  const double winPct = 100.0 * wins / kBattleSeeds;
  const double meanWin = wins ? winSeconds / wins : -1;
  const double healthPct = wins ? 100 * healthShare / wins : -1;
  const double killPct = 100 * killShare / kBattleSeeds;
  state.counters["tasks"] = tasks;
  state.counters["win_pct"] = winPct;
  state.counters["win_s"] = meanWin;
  state.counters["health_left_pct"] = healthPct;
  state.counters["kills_pct"] = killPct;
  state.counters["timeouts"] = timeouts;

  static bool headerPrinted = false;
  if (!headerPrinted) {
    std::printf("battle level | stats    tasks | waits  | win %% | time to win s | health left %% | kills %% | timeouts\n");
    headerPrinted = true;
  }
  const char* setName = set == StatsSet::Base ? "base" : set == StatsSet::AllTasks ? "all" : "by then";
  std::printf("battle %5d | %-8s %5d | %-6s | %5.0f | %13.1f | %13.0f | %7.0f | %8d\n", level, setName, tasks,
              zeroed ? "zero" : "normal", winPct, meanWin, healthPct, killPct, timeouts);
  std::fflush(stdout);
}

void BattleBalanceArgs(benchmark::internal::Benchmark* b) {
  for (int zeroed = 0; zeroed <= 1; ++zeroed)
    for (int set = 0; set <= 2; ++set)
      for (int level = 0; level < kLevels; ++level) b->Args({level, set, zeroed});
}

}  // namespace

BENCHMARK(BM_BattleBalance)->Apply(BattleBalanceArgs)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

// The opening board under quick greedy play: when it first has no free open tile, and the
// moves (taps and merges) and generator taps made by then.
//
//   merge_bench --benchmark_filter=OpeningBoard
//
// Target: not full within the first minute (full_at_s is -1 or above 60).
void BM_OpeningBoard(benchmark::State& state) {
  Log::SetEcho(false);
  OpeningBoardTrialSetup setup;
  setup.seed = static_cast<uint64_t>(state.range(0));
  setup.seconds = 300;
  setup.dataFolder = std::filesystem::temp_directory_path() /
                     ("merge-arena-opening-" + std::to_string(getpid()) + "-" + std::to_string(setup.seed));
  OpeningBoardTrialResult result;
  for (auto _ : state) result = RunOpeningBoardTrial(ShippedContent(), setup);
  state.counters["full_at_s"] = OrMinusOne(result.fullAtSeconds);
  state.counters["moves_until_full"] = result.moves;
  state.counters["generator_taps_until_full"] = result.activations;
}

}  // namespace

BENCHMARK(BM_OpeningBoard)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
