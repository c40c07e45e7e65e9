/*
 * Moves a resource with a coroutine that reads the player afresh before each step; flying_ keeps
 * it to one flight at a time.
 */
#include "character/resource_movement.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void ResourceMovement::StartMovement(GameObject* _player) {
  player = _player;
  if (flying_) return;
  flying_ = true;
  StartRoutine(Flight());
}

Routine ResourceMovement::Flight() {
  const float step = engine().time().fixedDeltaTime;
  for (;;) {
    GameObject* destination = player.Get();
    if (!destination) {
      flying_ = false;
      Destroy(&gameObject());
      co_return;
    }
    const Vec3 target = destination->transform().position() - transform().position();
    const Vec3 stepVector = target.Normalized() * speed * step;
    // Landing once the rest is no longer than a step prevents overshooting: with 0.03 left and a
    // step of 0.05, it moves 0.03.
    if (target.Length() <= stepVector.Length()) {
      transform().SetPosition(transform().position() + target);
      // Cleared before the listeners run, so one of them can start a new flight.
      flying_ = false;
      OnMovementFinish.Raise();
      co_return;
    }
    transform().SetPosition(transform().position() + stepVector);
    speed += acceleration * step;
    co_await NextFixedStep();
  }
}
