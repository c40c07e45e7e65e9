/*
 * Runs a routine that waits and then picks the next scene, beside a per-frame bar that adds up its
 * own time.
 */
#include "app/boot/loading_scene.h"

#include <algorithm>

#include "app/scenes/consent_screen.h"
#include "app/scenes/main_scene.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/io/settings.h"
#include "platform/ui/image.h"

void LoadingScene::Start() { StartRoutine(FakeLoadingScreen(timer)); }

void LoadingScene::Update() {
  waited_ += engine().time().deltaTime;
  // With a timer of 4, one second gives 0.25. A timer of 0 or less shows a full bar and avoids the
  // division.
  if (Image* bar = progressBar.Get()) bar->SetFillAmount(timer > 0 ? std::min(waited_ / timer, 1.0f) : 1.0f);
}

Routine LoadingScene::FakeLoadingScreen(float timer) {
  co_await WaitSeconds(timer);
  Settings& settings = engine().settings();
  // Without the key PP keeps its 0, which leads to the consent scene.
  if (settings.HasKey(kConsentKey)) PP = settings.GetInt(kConsentKey);
  if (PP == 1)
    engine().scenes().Load(MainScene::kBuildIndex);
  else
    engine().scenes().Load(ConsentScreen::kName);
}
