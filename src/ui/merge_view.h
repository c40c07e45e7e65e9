#pragma once
// MergeView: the merge board's screen. Around the board it shows the energy amount and
// the countdown to the next unit, the character's stats, the description of the selected
// item with its recycle button, and short warnings. It only wires its own controls and
// raises its callback lists; the navigation hub decides what they do and feeds it.

#include <string>

#include "catalogue/character_stats.h"
#include "platform/core/event.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "tasks/stat_panel.h"
#include "widgets/custom_button.h"
#include "ui/info_panel.h"
#include "ui/view.h"
#include "widgets/flight.h"
#include "widgets/warning_message.h"

class MergeItem;

class MergeView : public View {
 public:
  /// Shown when the stack is tapped on a full board.
  static constexpr const char* kStackBlockedText = "Board is full\nMerge or recycle to make room";

  /// The main-menu button was pressed.
  Event<> MainMenuButtonEvent;
  /// The info panel's recycle button was released.
  Event<> RecycleEvent;

  // Editor wiring.
  Ref<CustomButton> mainMenuButton;
  Ref<StatPanel> statPanel;
  Ref<InfoPanel> infoPanel;
  Ref<WarningMessage> warningMessage;
  Ref<Text> energyAmountTxt;
  Ref<Text> energyTimerTxt;
  Ref<FeedbackPlayer> energyBounceFeedback;  ///< optional
  /// Optional; the "+N" that flies to the energy pill when energy is gained, and its text.
  Ref<Flight> energyGainFlight;
  Ref<Text> energyGainLabel;
  /// Where the "+N" flies to.
  Ref<RectTransform> energyPill;

  /// Subscribes to the press of the main-menu button and to the info panel's recycle.
  void Initialize() override;
  /// Shows the view with no warning on it.
  void Show() override;

  void MainMenuButton();
  void RecycleHandler();
  /// Shows the stats without a bounce.
  void SetStatFields(const CharacterStats& stats);
  /// Shows the stats; the ones that changed bounce.
  void UpdateStatFields(const CharacterStats& stats);
  /// Shows `amount` (less a gain still flying to the pill); `duration` plays no part.
  void UpdateEnergy(int amount, float duration);
  void UpdateTimer(const std::string& timer);
  /// Plays the energy bounce from the start.
  void BounceEnergy();
  /// Flies "+<amount>" from `from` (canvas position) to the energy pill, whose amount
  /// ticks up with a bounce when it arrives; nothing while the view is hidden.
  void ShowEnergyGain(int amount, Vec2 from);
  /// Describes `item`, or shows the hint for nullptr.
  void UpdateInfoPanel(const MergeItem* item);
  void DisplayWarningMessage(const std::string& text);

 private:
  void ShowEnergyAmount();
  void EnergyGainArrived();

  /// The amount last told.
  int energy_ = 0;
  /// The gain the flying "+N" shows; gains made on its way add up.
  int gainInFlight_ = 0;
};
