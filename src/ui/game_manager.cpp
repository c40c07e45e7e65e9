#include "ui/game_manager.h"

#include "platform/core/engine.h"

void GameManager::PauseGame() { engine().SetTimeScale(0); }

void GameManager::ResumeGame() { engine().SetTimeScale(1); }
