#pragma once
// Button: the standard clickable control. It raises `onClick` when the pointer is
// pressed and released over it, unless it or a canvas group above it is not
// interactable.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/event_system.h"

class Button : public Component, public IPointerClickHandler {
 public:
  Event<> onClick;
  bool interactable = true;

  bool IsInteractable() const;
  void OnPointerClick(const PointerEventData& eventData) override;
};
