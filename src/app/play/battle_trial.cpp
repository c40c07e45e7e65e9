/*
 * Plays one level in a throwaway engine, frame by frame, until the autoplayer reports an outcome
 * or game time runs out. The order of the setup matters: the level goes into the settings and the
 * scene is registered before loading, loading fills in the level manager, and one frame runs
 * before the level starts. After that each round of the loop queues the player's input and steps
 * the engine, and the outcome is copied into the result.
 */
#include "app/play/battle_trial.h"

#include <memory>

#include "app/play/trial_engine.h"
#include "app/scenes/battle_scene.h"
#include "app/scenes/character_scene.h"
#include "app/scenes/ui_builder.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/joystick.h"
#include "platform/ui/reference_canvas.h"

namespace {

// A fixed step, so the engine is advanced by the same amount each frame however long the frame
// takes to compute.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kTrialScene = "BattleTrial";
constexpr int kTrialBuildIndex = 100;
// Where a thumb rests: low on the screen, in the middle.
constexpr Vec2 kJoystickCentre{540, 1560};
constexpr Vec2 kJoystickSize{360, 360};
constexpr Vec2 kHandleSize{140, 140};

Joystick* BuildJoystick(Scene& scene) {
  UiBuilder ui(scene);
  GameObject* canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  GameObject* base = ui.Panel("Joystick", canvas, kJoystickCentre, kJoystickSize);
  // A corner radius of half the width, 180 of 360, makes the square base a disc.
  ui.AddPicture(*base, Sprite::RoundedRectangle(kJoystickSize.x / 2), {1, 1, 1, 0.2f}, true);
  Joystick* stick = base->AddComponent<Joystick>();
  stick->SetHandle(ui.Panel("Handle", base, {0, 0}, kHandleSize));
  return stick;
}

}  // namespace

BattleTrialResult RunBattleTrial(const GameContent& content, const BattleTrialSetup& setup) {
  BattleTrialResult result;
  {
    // The inner block ends the engine's life before the return; the result lies outside it and
    // holds only copies.
    TrialEngine trial(setup.dataFolder, setup.seed);
    // StartLevel takes no level number, so the choice travels through the saved setting.
    trial.settings().SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(setup.level));
    Engine& engine = trial.engine();
    // Set by the scene builder, which captures it by reference, so it must not be used before
    // LoadNow has run.
    LevelManager* levels = nullptr;
    engine.scenes().Register(kTrialBuildIndex, kTrialScene, [&](Scene& scene) {
      Scene::BuildScope build(scene);
      Joystick* stick = BuildJoystick(scene);
      BattleSceneObjects battle = BuildBattleScene(scene, content.battle, content.animations);
      BuildCharacterScene(scene, content, *battle.levelManager);
      levels = battle.levelManager;
      // The level manager and the provider must share the one stick that the autoplayer presses.
      levels->joystick = stick;
      battle.provider->joystick = stick;
      levels->charStats = std::make_shared<const CharacterStats>(setup.stats);
      if (setup.spawnWaitsZeroed) levels->minTimeSpawn = levels->maxTimeSpawn = 0;
    });
    engine.scenes().LoadNow(kTrialScene);
    engine.Frame(kFrame);
    levels->StartLevel();
    result.killTarget = levels->GetMaxDeadEnemy();

    BattleAutoplayer player;
    const double end = engine.time().time + setup.timeoutSeconds;
    while (player.Outcomes().empty() && engine.time().time < end) {
      // Queued before the frame, so that the frame about to run can handle it.
      QueueDueInput(player, engine);
      engine.Frame(kFrame);
      // Read only during play, so the count from the last frame of play stays. The kill that ends
      // the level can be missed by this.
      if (levels->IsPlaying()) result.kills = levels->GetTotalDeadEnemy();
    }
    if (player.Outcomes().empty()) {
      result.timedOut = true;
      result.seconds = setup.timeoutSeconds;
    } else {
      const BattleOutcome& outcome = player.Outcomes().front();
      result.won = outcome.won;
      result.seconds = outcome.seconds;
      result.health = outcome.health;
      result.maxHealth = outcome.maxHealth;
      // Makes up for that missed kill: with a target of 20, the loop may have stopped counting at
      // 19.
      if (outcome.won) result.kills = result.killTarget;
    }
    result.moves = player.Moves();
  }
  return result;
}
