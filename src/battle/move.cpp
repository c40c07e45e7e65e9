/*
 * Entering starts the walk and stamps its time; leaving turns toward the character, if both
 * objects exist, before movement stops.
 */
#include "battle/move.h"

#include "platform/core/game_object.h"

void Move::OnEnter() {
  StartWalking();
  startTime = Now();
}

void Move::OnExit() {
  if (GameObject* self = enemy.Get(); self && player)
    TurnToward(self->transform(), FlatDirection(self->transform().position(), player->transform().position()), 3,
               DeltaTime());
  SetMoving(false);
}
