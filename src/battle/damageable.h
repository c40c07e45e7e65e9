#pragma once
// Damageable: the one way damage enters a battle character, the player's or an enemy's.
// Attackers call GetDamage; the character's health and its hit reactions listen to
// OnGetDamage. A hit on an object that is not active in the scene is dropped.
//
// Test key: while the game runs with its test keys on, Space deals 5 to every active
// Damageable.

#include "platform/core/component.h"
#include "platform/core/event.h"

class Damageable : public Component {
 public:
  static constexpr float kTestKeyDamage = 5;

  /// Raised with the amount of every hit taken.
  Event<float> OnGetDamage;

  /// Takes a hit of `amount`, unless the object is inactive.
  void GetDamage(float amount);

  void Update() override;
};
