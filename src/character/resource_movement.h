#pragma once
// ResourceMovement: flies a collected resource to the character, one step per fixed physics
// step with a speed that grows linearly, homing in on where the character is at each step.
// It lands exactly on the character and then says so.
//
// Beyond the plain rules: a flight whose destination has gone (the character was removed
// with its level) ends and removes the resource without landing; a second start while flying
// only changes the destination, so a resource lands once.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class GameObject;

class ResourceMovement : public Component {
 public:
  /// Raised when the resource has landed.
  Event<> OnMovementFinish;
  /// Units per second at the start of a flight.
  float speed = 0.0001f;
  /// Units per second gained each second.
  float acceleration = 0.1f;

  /// Flies to `_player`.
  void StartMovement(GameObject* _player);
  /// Says the flight has ended.
  void MovementEnded() { OnMovementFinish.Raise(); }
  bool IsFlying() const { return flying_; }

 private:
  Routine Flight();

  Ref<GameObject> player;
  bool flying_ = false;
};
