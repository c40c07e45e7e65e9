/*
 * Turns a pointer click into the onClick event, provided the button is active, enabled and
 * interactable at that moment.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"
#include "platform/core/game_object.h"

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Button::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Raise();
}
