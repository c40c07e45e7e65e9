#pragma once
// CharacterScreens: what the character shows on the screens: the battle view's damage flash
// when it is hit, and the main menu's stat labels after an upgrade. The navigation hub
// implements it; the character finds it in its scene and shows nothing without one.

class CharacterScreens {
 public:
  virtual ~CharacterScreens() = default;
  /// Flashes the damage overlay of the battle view.
  virtual void UpdateDamageEffectScreen() = 0;
  // The main menu's labels.
  virtual void UpdateMeleeDamage(float meleeDamage) = 0;
  virtual void UpdateRangeDamage(float blasterDamage) = 0;
  virtual void UpdateMaxHP(float maxHealth) = 0;
  virtual void UpdateBlasterCapa(int blasterCapacity) = 0;
};
