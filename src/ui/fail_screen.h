#pragma once
// FailScreen: shown after a lost level, with how far the level got and the skip button,
// which returns to the main menu with the same level built again.

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "ui/view.h"
#include "widgets/custom_button.h"

class FailScreen : public View {
 public:
  static constexpr const char* kFailTextPrefix = "You Completed %";
  static constexpr const char* kMissingTextWarning = "There is no fail text in Fail Screen";

  Event<> FailButtonEvent;

  // Editor wiring.
  Ref<CustomButton> skipButton;
  Ref<Text> failText;

  /// Subscribes Skip to the skip button's release.
  void Initialize() override;
  /// Raises FailButtonEvent.
  void Skip();
  /// "You Completed %37" for 37.9: the whole percent, the sign before it.
  void SetFailText(float percentage);
};
