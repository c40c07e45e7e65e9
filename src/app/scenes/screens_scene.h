#pragma once
// The screens of the main scene besides the merge view, each a full-canvas object under
// the canvas: "MainMenu" (title, hero, energy, "PlayButton", "GearButton",
// "SettingsButton", the upgraded stats), "InGameView" (progress bar, crystals,
// "SettingsButton", damage overlay; the joystick goes under it at the bottom), "Settings"
// (the "MusicOnButton" ... "NotificationOffButton" switches, "BackButton", "HomeButton"),
// "SuccessScreen" (rewards and "ClaimButton") and "FailScreen" (progress and
// "SkipButton"). ScreensStyle says where each part goes.

#include <string>

#include "platform/core/scene.h"

class FailScreen;
class InGameView;
class MainMenuView;
class SettingsView;
class SuccessScreen;

struct ScreenViews {
  MainMenuView* mainMenu = nullptr;
  InGameView* inGame = nullptr;
  SettingsView* settings = nullptr;
  SuccessScreen* success = nullptr;
  FailScreen* fail = nullptr;
};

class ScreensScene {
 public:
  static constexpr const char* kMainMenuName = "MainMenu";
  static constexpr const char* kInGameViewName = "InGameView";
  static constexpr const char* kSettingsName = "Settings";
  static constexpr const char* kSuccessScreenName = "SuccessScreen";
  static constexpr const char* kFailScreenName = "FailScreen";
};

/// The menu, with `heroEmoji` (the battle character's picture) in its middle.
MainMenuView* BuildMainMenuView(Scene& scene, GameObject* canvas, const std::string& heroEmoji);
InGameView* BuildInGameView(Scene& scene, GameObject* canvas);
SettingsView* BuildSettingsView(Scene& scene, GameObject* canvas);
SuccessScreen* BuildSuccessScreen(Scene& scene, GameObject* canvas);
FailScreen* BuildFailScreen(Scene& scene, GameObject* canvas);
/// All five, in that order. Call inside the scene's build.
ScreenViews BuildScreens(Scene& scene, GameObject* canvas, const std::string& heroEmoji);
