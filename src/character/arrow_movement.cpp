/*
 * Starts one endless up-and-down tween from the local height the object has on waking.
 */
#include "character/arrow_movement.h"

#include "platform/core/game_object.h"
#include "platform/ui/tween.h"

void ArrowMovement::Awake() {
  const float y = transform().localPosition.y;
  Tween::MoveLocalY(gameObject(), y, y + kRise, kSeconds, {.ease = Ease::InQuad, .pingPong = true});
}
