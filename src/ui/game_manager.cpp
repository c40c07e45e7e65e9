/*
 * Carries the end of a level to the matching screen. Start has to find the level manager first:
 * the win handler is subscribed there, and both outcome buttons load levels through it. A win goes
 * through a routine that waits before it calls the hub, while a loss reaches the hub within the
 * same call. A missing manager, hub or audio player only skips its own step.
 */
#include "ui/game_manager.h"

#include <string>

#include "analytics/analytics_event.h"
#include "battle/manager_provider.h"
#include "platform/core/engine.h"
#include "ui/view_manager.h"
#include "widgets/audio_manager.h"

void GameManager::Start() {
  if (ManagerProvider* provider = ManagerProvider::Instance()) levelManager = provider->GetLevelManager();
  if (LevelManager* levels = levelManager.Get()) levels->OnLevelCompleted.Add(this, &GameManager::GameOverSuccess);
}

// The scale is set, not counted, so one ResumeGame ends any number of pauses.
void GameManager::PauseGame() { engine().SetTimeScale(0); }

void GameManager::ResumeGame() { engine().SetTimeScale(1); }

void GameManager::GameOverSuccess() {
  StartRoutine(SuccessRoutine());
  if (AudioManager* audio = AudioManager::instance()) {
    audio->Pause("Background");
    audio->Play("Win");
  }
}

Routine GameManager::SuccessRoutine() {
  if (ViewManager* hub = ViewManager::instance()) hub->DisableProgressBar();
  co_await WaitSeconds(kSuccessDelay);
  // Looked up again, since the hub found before the wait may no longer be there.
  if (ViewManager* hub = ViewManager::instance()) hub->GoToSuccessScreen();
}

void GameManager::GameOverFail() {
  // A death after the level was won (a shot still on its way) does not lose it as well.
  if (const LevelManager* levels = levelManager.Get(); levels && !levels->IsPlaying()) return;
  // Analytics never stands between the player and the fail screen.
  try {
    // Without a level manager the event reports "Level0".
    const int level = levelManager ? levelManager->currentLevel : 0;
    AnalyticsEvent::LogEvent(engine(), AnalyticsEvent::kProgressionEvent,
                             {{"progression_1", "InGame"},
                              {"progression_2", "Level" + std::to_string(level)},
                              {"progression_status", "Fail"}});
  } catch (...) {
  }
  if (ViewManager* hub = ViewManager::instance()) hub->GoToFailScreen();
}

void GameManager::SuccessButtonClick() {
  if (LevelManager* levels = levelManager.Get()) levels->LoadNextLevel();
}

void GameManager::FailButtonClick() {
  if (LevelManager* levels = levelManager.Get()) levels->LoadCurrentLevel();
}
