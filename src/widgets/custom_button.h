#pragma once
// CustomButton: the game's press control. A press plays its press feedback and then
// raises onPointerDownEvent; a release (wherever the pointer is by then) plays its
// release feedback and then raises onPointerUpEvent. Each user subscribes to the one
// it acts on. A hidden button gets no pointer notifications and raises nothing.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/feedback_player.h"

class CustomButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Ref<FeedbackPlayer> onPointerUpFeedback;    ///< optional
  Ref<FeedbackPlayer> onPointerDownFeedback;  ///< optional
  Event<> onPointerDownEvent;
  Event<> onPointerUpEvent;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

  /// Shows or hides the button's own object (not just this component).
  void SetEnabled(bool enabled);
};
