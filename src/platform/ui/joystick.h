#pragma once
// Joystick: the on-screen stick. Its object's rectangle is the base the player touches,
// and the stick's value is where the pointer is within it: x to the right and y upward,
// each within -1 and 1 and together never longer than 1 (a finger beyond the rim holds
// the stick at the rim). A handle object, if given, is moved to show the value.
// Pointer-down is raised after the touch has been applied; pointer-up after the value is
// back to zero and the handle centred. A stick that stops being active while held lets go.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"

class GameObject;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  /// Raised when the stick is touched, with the touch already applied to the value.
  Event<> onPointerDown;
  /// Raised when the stick is let go (or disabled), with the value already zero.
  Event<> onPointerUp;

  /// The current value, x right and y up.
  Vec2 Direction() const { return value_; }
  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  bool IsHeld() const { return held_; }

  /// The child that shows the stick; it moves within the base's half-size.
  void SetHandle(GameObject* handle);

  /// Shows the joystick again.
  void Enable();
  /// Zeroes the value, centres the handle, raises pointer-up and hides the joystick.
  void Disable();

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnDisable() override;

 private:
  void Follow(Vec2 pointer);
  void Release();
  void PlaceHandle();

  Vec2 value_;
  bool held_ = false;
  Ref<GameObject> handle_;
};
