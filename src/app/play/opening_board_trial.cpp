#include "app/play/opening_board_trial.h"

#include "app/play/autoplay_planner.h"
#include "app/scenes/main_scene.h"
#include "battle/level_manager.h"
#include "platform/core/engine.h"
#include "platform/io/clock.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"
#include "tasks/merge_system.h"

namespace {

constexpr double kFrame = 1.0 / 60;

int AllMoves(const AutoplayStats& stats) {
  int moves = 0;
  for (const auto& [kind, count] : stats.moves) moves += count;
  return moves;
}

}  // namespace

OpeningBoardTrialResult RunOpeningBoardTrial(const GameContent& content, const OpeningBoardTrialSetup& setup) {
  std::filesystem::remove_all(setup.dataFolder);
  OpeningBoardTrialResult result;
  {
    Storage storage(setup.dataFolder);
    Settings settings(storage);
    Clock clock(DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0);
    clock.SetFollowsSimulation(true);
    // A player past the merge tutorial and the first level, who opens the board by the gear.
    settings.SetInt(MergeSystem::kMergeTutorialKey, 1);
    settings.SetFloat(LevelManager::kCurrentLevelKey, 1);
    Engine engine(clock, storage, settings, setup.seed);
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [&content](Scene& scene) { BuildMainScene(scene, content); });
    engine.scenes().LoadNow(MainScene::kBuildIndex);

    engine.Frame(kFrame);  // the board loads on its first frame
    const MergeScreen screen = MergeScreen::Find(engine.scene());
    Autoplayer player(setup.pace);
    while (screen.Complete() && player.Stats().seconds < setup.seconds) {
      QueueDueInput(player, engine);
      engine.Frame(kFrame);
      if (screen.Shown() && screen.BoardFull()) {
        result.fullAtSeconds = player.Stats().seconds;
        break;
      }
    }
    result.moves = AllMoves(player.Stats());
    result.activations = player.Stats().Moves("activate");
    engine.Quit();
  }
  std::filesystem::remove_all(setup.dataFolder);
  return result;
}
