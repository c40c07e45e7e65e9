/*
 * Turns pointer notifications into feedback and events, as long as the button is active. Hiding it
 * between press and release drops the release, so subscribers cannot count on pairs.
 */
#include "widgets/custom_button.h"

#include "platform/core/game_object.h"

void CustomButton::OnPointerDown(const PointerEventData&) {
  if (!isActiveAndEnabled()) return;
  if (FeedbackPlayer* feedback = onPointerDownFeedback.Get()) feedback->Play();
  onPointerDownEvent.Raise();
}

void CustomButton::OnPointerUp(const PointerEventData&) {
  if (!isActiveAndEnabled()) return;
  if (FeedbackPlayer* feedback = onPointerUpFeedback.Get()) feedback->Play();
  onPointerUpEvent.Raise();
}

void CustomButton::SetEnabled(bool enabled) { gameObject().SetActive(enabled); }
