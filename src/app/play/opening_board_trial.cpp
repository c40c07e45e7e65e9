/*
 * Plays the opening board on a throwaway engine in fixed steps of a sixtieth of a second. Two
 * stored settings are written before the main scene loads, one frame lets the board appear, and
 * then the loop alternates the Autoplayer's input with an engine frame. The player's own
 * statistics supply both the time limit and the move counts.
 */
#include "app/play/opening_board_trial.h"

#include "app/play/autoplay_planner.h"
#include "app/play/trial_engine.h"
#include "app/scenes/main_scene.h"
#include "battle/level_manager.h"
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
  OpeningBoardTrialResult result;
  TrialEngine trial(setup.dataFolder, setup.seed);
  // A player past the merge tutorial and the first level, who opens the board by the gear.
  trial.settings().SetInt(MergeSystem::kMergeTutorialKey, 1);
  trial.settings().SetFloat(LevelManager::kCurrentLevelKey, 1);
  Engine& engine = trial.engine();
  engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                           [&content](Scene& scene) { BuildMainScene(scene, content); });
  engine.scenes().LoadNow(MainScene::kBuildIndex);

  engine.Frame(kFrame);  // the board loads on its first frame
  const MergeScreen screen = MergeScreen::Find(engine.scene());
  Autoplayer player(setup.pace);
  // An incomplete screen skips the loop altogether and leaves fullAtSeconds empty.
  while (screen.Complete() && player.Stats().seconds < setup.seconds) {
    QueueDueInput(player, engine);
    engine.Frame(kFrame);
    // Checked after the frame, so the input queued for that frame has already been taken in.
    if (screen.Shown() && screen.BoardFull()) {
      result.fullAtSeconds = player.Stats().seconds;
      break;
    }
  }
  result.moves = AllMoves(player.Stats());
  result.activations = player.Stats().Moves("activate");
  return result;
}
