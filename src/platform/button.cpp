/*
 * Passes a click on to subscribers only while the button is active, enabled and interactable.
 */
#include "platform/button.h"

#include "platform/canvas_group.h"
#include "platform/game_object.h"

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Button::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Raise();
}
