#pragma once
// WarningMessage: a short message ("On Cooldown" and the like) that stays for half
// its duration, fades out over the other half and then hides its own object. It runs
// on real time so it still fades while the game is paused.

#include <string>

#include "platform/ui/canvas_group.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class WarningMessage : public Component {
 public:
  Ref<Text> warningText;
  Ref<CanvasGroup> canvasGroup;
  /// Seconds the fade is measured against; the message hides about 1.5 times this after it shows.
  float duration = 0;
  RoutineHandle turnOffRoutine;

  /// Shows `text` at full alpha and starts the fade over, replacing any message showing.
  void DisplayMessage(const std::string& text);
  /// Shows or hides the message's own object.
  void SetActive(bool active);

  void OnDisable() override;

 private:
  /// Full alpha for half of `seconds`, a fade over the other half, then hidden.
  Routine TurnOff(float seconds);
};
