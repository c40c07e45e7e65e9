/*
 * Leads to the loading scene by two ways: consent already found in Awake, or the button's click.
 */
#include "app/boot/privacy_policy.h"

#include "app/boot/loading_scene.h"
#include "app/scenes/loading_screen.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/io/settings.h"
#include "platform/ui/button.h"

void PrivacyPolicy::Awake() {
  Settings& settings = engine().settings();
  if (settings.HasKey(LoadingScene::kConsentKey)) {
    PP = settings.GetInt(LoadingScene::kConsentKey);
    if (PP == 1) LoadGame();
  } else {
    PP = 0;
  }
  if (Button* button = accept_button.Get()) button->onClick.Add(this, &PrivacyPolicy::AcceptPP);
}

void PrivacyPolicy::AcceptPP() {
  // Must be stored before the load: the loading scene picks its next scene by this key and would
  // otherwise lead back to the consent scene.
  engine().settings().SetInt(LoadingScene::kConsentKey, 1);
  LoadGame();
}

void PrivacyPolicy::LoadGame() { engine().scenes().Load(LoadingScreen::kBuildIndex); }
