#pragma once
// GameManager: the outcome of a battle level. It pauses and resumes game time for the
// settings view, shows the success screen 2 s of game time after a won level (the progress
// bar goes at once, the music turns to "Win"), sends the "Fail" progression event and shows
// the fail screen after a death while the level is played, and builds the next or the same
// level when the outcome screen's button is pressed.
//
// It is the scene's game-over handler, which the character's death animation reaches; the
// navigation hub and the views reach it through the battle's service locator.

#include "battle/level_manager.h"
#include "character/game_over_handler.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class GameManager : public Component, public GameOverHandler {
 public:
  /// Game time between a won level and its success screen.
  static constexpr double kSuccessDelay = 2;

  /// Taken from the service locator on the first frame.
  Ref<LevelManager> levelManager;

  /// Game time stands still: enemies, spawns and game-time routines wait; real time goes on.
  void PauseGame();
  /// Game time runs again.
  void ResumeGame();
  /// Sends the "Fail" progression event, then shows the fail screen; nothing once the level
  /// is no longer played, as after a win.
  void GameOverFail() override;
  /// Hides the progress bar now and shows the success screen kSuccessDelay later.
  void GameOverSuccess();
  /// The success screen's claim: the next level is built.
  void SuccessButtonClick();
  /// The fail screen's skip: the same level is built again.
  void FailButtonClick();

  void Start() override;

 private:
  Routine SuccessRoutine();
};
