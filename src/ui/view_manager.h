#pragma once
// ViewManager: the main game scene's navigation hub. On its first frame it shows the
// starting view (the main menu) and connects every view's buttons to the navigation: play
// starts the level shown in the battle view, the gear opens the merge view (or the merge
// tutorial's scene while that is not finished), settings opens over the view it came from
// and back returns to it, and the outcome screens lead back to the main menu with the next
// or the same level built. It feeds the views: the battle's progress, the energy amount
// and countdown, the selected item's description, the character's stats, and the warnings
// of generators that cannot produce (no energy, a full board, a cooldown), each with the
// "CantGenerate" sound. It stores the music, sound and notification choices, and applies
// the stored music and sound choices to the audio service when it starts, so that a player
// who turned them off does not hear them after a restart.
//
// It is also what the character shows on the screens: the damage flash and the main menu's
// stat labels.
//
// One live hub per scene (instance()); a second one stays idle.

#include <string>
#include <string_view>

#include "battle/level_manager.h"
#include "character/character_screens.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "ui/fail_screen.h"
#include "ui/game_manager.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/merge_view.h"
#include "ui/settings_view.h"
#include "ui/success_screen.h"
#include "ui/view_controller.h"

class ViewManager : public Component, public CharacterScreens {
 public:
  static constexpr const char* kNotEnoughEnergyText = "Not Enough Energy";
  static constexpr const char* kBoardFullText = "Board Full\nRecycle or Merge Items";
  static constexpr const char* kOnCooldownText = "On Cooldown";
  static constexpr const char* kCantGenerateSound = "CantGenerate";
  static constexpr const char* kMergeTutorialScene = "MergeTutorial";

  /// The live hub, or nullptr.
  static ViewManager* instance();

  // Editor wiring.
  Ref<ViewController> viewController;
  Ref<LevelManager> levelManager;
  Ref<MainMenuCharacterSetup> characterSetup;
  Ref<MergeInput> mergeInput;
  Ref<MergeSystem> mergeSystem;
  Ref<MergeBoard> mergeBoard;
  /// Taken on the first frame: EnergyManager::Instance().
  Ref<EnergyManager> energyManager;
  /// Taken on the first frame from the service locator.
  Ref<GameManager> gameManager;
  /// Looked up through the controller on the first frame (the main menu and the merge view
  /// also when first needed).
  Ref<MainMenuView> mainMenuView;
  Ref<MergeView> mergeView;
  Ref<InGameView> inGameView;
  Ref<SettingsView> settingsView;
  Ref<SuccessScreen> successScreen;
  Ref<FailScreen> failScreen;

  // Navigation.
  /// Main menu play: the battle view, its progress bar, and the level starts.
  void StartGame();
  /// Main menu gear: the merge view with its music, or the tutorial's scene while the merge
  /// tutorial is not finished.
  void GoToMergeView();
  /// The main menu, with play checked again; the merge music pauses and the board is saved.
  void GoToMainMenu();
  /// Opens the settings over the view shown now.
  void GoToSettingsView();
  /// Back to the view the settings were opened from.
  void GoToLastView();
  /// The success screen with the rewards of the level just won.
  void GoToSuccessScreen();
  /// The fail screen with how far the level got; the enemies left go.
  void GoToFailScreen();
  /// Claim: the next level is built, then the main menu.
  void SuccessButtonOnCLick();
  /// Skip: the main menu, then the same level is built again.
  void FailButtonOnClick();

  // The battle view.
  /// The progress bar shows the kills over the kill target.
  void UpdateProgressBar();
  void EnableProgressBar();
  void DisableProgressBar();
  /// The damage overlay flashes and fades.
  void UpdateDamageEffectScreen() override;

  // The main menu's stat labels.
  void UpdateMeleeDamage(float meleeDamage) override;
  void UpdateRangeDamage(float blasterDamage) override;
  void UpdateMaxHP(float maxHealth) override;
  void UpdateBlasterCapa(int blasterCapacity) override;

  // The merge view and the main menu.
  /// Recycles the item selected on the board.
  void RecycleHandler();
  /// The merge view's stat panel shows the latest stats, bouncing what changed.
  void UpdateStatFields();
  /// The main menu and the merge view show `amount`; `duration` plays no part.
  void UpdateEnergy(int amount, float duration);
  /// The main menu's and the merge view's countdowns show `timer`.
  void UpdateTimer(const std::string& timer);
  /// The info panel describes `item`, or shows its hint for nullptr.
  void SelectedItemHandler(MergeItem* item);
  void EnergyUsedHandler();
  void NotEnoughEnergyHandler();
  void BoardFullHandler();
  void GeneratorCooldownHandler();

  // The settings: each stores its choice; music and sound also reach the audio service.
  void MusicOn();
  void MusicOff();
  void SoundOn();
  void SoundOff();
  void NotificationOn();
  void NotificationOff();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ConnectViews();
  void ConnectMergeMode();
  /// The stored "off" choices silence the audio service.
  void ApplyStoredAudioChoices();
  /// Shows `view`, remembering the one it replaces; nothing for a view the scene lacks.
  void ShowRemembered(View* view);
  /// The views, looked up through the controller while their fields are empty.
  MainMenuView* GetMainMenuView();
  MergeView* GetMergeView();
  /// Shows `text` as the merge view's warning and plays "CantGenerate".
  void WarnCantGenerate(const std::string& text);
  void Store(std::string_view key, bool on);
};
