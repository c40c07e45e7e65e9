#pragma once
// InGameView: the battle's screen over the arena: the level's progress bar with its kill
// count, the crystals collected, the settings button (which pauses the game) and the red
// overlay that flashes when the character is hit. The joystick sits under it.

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/view.h"
#include "widgets/custom_button.h"
#include "widgets/progress_bar.h"

class InGameView : public View {
 public:
  static constexpr float kDamageFadeSeconds = 2.0f;
  static constexpr const char* kCrystalFormat = "N0";

  Event<> SettingsButtonEvent;

  // Editor wiring.
  Ref<ProgressBar> progressBar;
  Ref<Text> crystalAmountText;
  Ref<CustomButton> settingsButton;
  /// The red overlay; it lets the pointer through.
  Ref<Image> damagePanel;

  /// Subscribes to the settings button's release and empties the progress bar.
  void Initialize() override;
  /// Every time the view is shown the progress bar starts empty.
  void OnEnable() override;

  /// The progress bar's fill is 0 at once.
  void ResetProgressBarAmount();
  /// Eases the bar toward `amount`; nothing without a bar.
  void SetProgressBarAmount(float amount);
  /// "count / maxCount" on the bar; nothing without a bar.
  void SetProgressBarText(int count, int maxCount);
  /// The crystals collected, with grouped thousands and no decimals ("1,235").
  void SetCrystalAmount(float amount);
  /// Pauses the game, then raises SettingsButtonEvent.
  void GoToSettings();
  /// The damage overlay jumps to full and fades out over 2 s.
  void UpdateDamage();
  void EnableProgressBar();
  void DisableProgressBar();
};
