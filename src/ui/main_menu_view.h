#pragma once
// MainMenuView: the screen the main scene opens on. It offers the battle (play), the merge
// board (gear) and the settings, shows the energy amount with the countdown to the next
// unit, and the character's stats after an upgrade. Play is allowed only with the energy
// one level costs; without it the button is dimmed, not hidden. Which of play and gear
// show depends on the level reached and on the merge tutorial: a new player sees only
// play, one who has won a level but not finished the tutorial only the gear.

#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/view.h"
#include "widgets/custom_button.h"

class MainMenuView : public View {
 public:
  static constexpr float kCheckPlayDelay = 0.2f;
  static constexpr float kActiveAlpha = 1.0f;
  static constexpr float kDimmedAlpha = 0.4f;
  static constexpr float kFadeFromAlpha = 0.9f;
  static constexpr float kFadeSeconds = 1.5f;
  static constexpr const char* kBattleMusic = "Background";

  Event<> PlayButtonEvent;
  Event<> GearButtonEvent;
  Event<> SettingsButtonEvent;

  // Editor wiring.
  /// Dimmed through a CanvasGroup on its object.
  Ref<CustomButton> playButton;
  Ref<CustomButton> gearButton;
  Ref<CustomButton> settingsButton;
  Ref<Text> energyAmountTxt;
  Ref<Text> energyTimerTxt;
  /// Full-screen overlay that fades out whenever the menu is shown.
  Ref<Image> fadePanel;
  /// Stat values after an upgrade; each label's object shows once it has a value.
  Ref<Text> meleeAttackUpdate;
  Ref<Text> rangeAttackUpdate;
  Ref<Text> maxHPUpdate;
  Ref<Text> blasterCapaUpdate;

  /// Whether play is allowed.
  bool playActive = true;

  /// Subscribes to the releases of the three buttons; checks the energy 0.2 s later.
  void Initialize() override;
  /// Shows play and gear as the level reached and the merge tutorial allow, then fades in.
  void Show() override;

  /// Starts the battle when play is allowed: raises PlayButtonEvent, starts the battle
  /// music and spends the level's energy (level 0 is free).
  void Play();
  void ActivatePlay();
  void DeactivatePlay();
  /// Allows play while the energy store holds what a level costs.
  void CheckPlay();
  void GoToGear();
  void GoToSettings();
  /// Shows `amount` and checks play again; `duration` plays no part.
  void UpdateEnergy(int amount, float duration);
  void UpdateTimer(const std::string& timer);
  /// Sends the attribution milestone of starting level 2, 10 or 20.
  void AddAttributionEvents();
  void UpdateMeleeDamage(float amount);
  void UpdateRangeDamage(float amount);
  void UpdateMaxHP(float amount);
  void UpdateBlasterCapa(int amount);

 private:
  /// The level number the battle's level manager is on; 0 without one.
  int CurrentLevel() const;
  void SetPlayAlpha(float alpha);
};
