/*
 * Turns each accepted hit into one event; the test key takes the same path, inactive check
 * included.
 */
#include "battle/damageable.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void Damageable::GetDamage(float amount) {
  if (!gameObject().activeInHierarchy()) return;
  OnGetDamage.Raise(amount);
}

void Damageable::Update() {
  const Input& input = engine().input();
  if (input.TestKeysEnabled() && input.KeyDown("Space")) GetDamage(kTestKeyDamage);
}
