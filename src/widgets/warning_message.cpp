#include "widgets/warning_message.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace {
// The fade advances in steps of this many real seconds.
constexpr double kFadeStep = 0.05;
}  // namespace

void WarningMessage::DisplayMessage(const std::string& text) {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (Text* label = warningText.Get()) label->text = text;
  if (turnOffRoutine) StopRoutine(turnOffRoutine);
  turnOffRoutine = StartRoutine(TurnOff(duration));
}

void WarningMessage::SetActive(bool active) { gameObject().SetActive(active); }

void WarningMessage::OnDisable() {
  if (turnOffRoutine) StopRoutine(turnOffRoutine);
  turnOffRoutine = {};
}

Routine WarningMessage::TurnOff(float seconds) {
  float elapsed = 0;
  if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
  co_await WaitRealtime(seconds * 0.5);
  while (elapsed <= seconds) {
    // A zero duration has nothing to fade over: the message is simply gone.
    const float faded = seconds > 0 ? std::clamp(2 * elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1 - faded;
    elapsed += static_cast<float>(kFadeStep);
    co_await WaitRealtime(kFadeStep);
  }
  turnOffRoutine = {};
  gameObject().SetActive(false);
}
