#pragma once
// Interim: plain views until the screens' own builders arrive.
#include "platform/core/scene.h"
class MainMenuView; class InGameView; class SettingsView; class SuccessScreen; class FailScreen;
struct InterimViews {
  MainMenuView* mainMenu = nullptr;
  InGameView* inGame = nullptr;
  SettingsView* settings = nullptr;
  SuccessScreen* success = nullptr;
  FailScreen* fail = nullptr;
};
InterimViews BuildInterimViews(Scene& scene, GameObject* canvas);
