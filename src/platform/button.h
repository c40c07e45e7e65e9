#pragma once
// Button: the standard clickable control. It raises `onClick` when the pointer is
// pressed and released over it, unless it or a canvas group above it is not
// interactable.

#include "platform/component.h"
#include "platform/event.h"
#include "platform/event_system.h"

class Button : public Component, public IPointerClickHandler {
 public:
  Event<> onClick;
  bool interactable = true;

  bool IsInteractable() const;
  void OnPointerClick(const PointerEventData& eventData) override;
};
