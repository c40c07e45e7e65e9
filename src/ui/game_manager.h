#pragma once
// GameManager: the battle's outcome and pause. Opening the settings from the battle
// pauses the game (game time stands still: enemies, spawns and routines on game time wait;
// real-time waits go on) and going back resumes it. The screens reach it through the
// service locator.

#include "platform/core/component.h"

class GameManager : public Component {
 public:
  /// Time scale 0.
  void PauseGame();
  /// Time scale 1.
  void ResumeGame();
};
