/*
 * Restarts the removal countdown on activation, dropping one still pending.
 */
#include "character/hit_effect.h"

#include "platform/core/game_object.h"

void HitEffect::OnEnable() {
  CancelInvoke();
  Invoke([this] { Destroy(&gameObject()); }, lifetime);
}
