#pragma once
// HealthSystem: a battle character's maximum and current health, its health bar floating
// above it, and its death, announced deadDelay seconds after its health reaches 0. Hits come
// through the object's Damageable. While a death is pending, health stays at 0 and hits are
// ignored; after the announcement the component disables itself and is back at full
// health, ready for the object's next use from its pool.
//
// The player character gets its bar when it becomes active, a melee enemy at its first
// hit, a ranged enemy when it asks for it (GetHealthBar). The bar goes when the component
// is disabled or its object becomes inactive.
//
// Beyond the plain rules: a disabled component takes no hits, a second request for a
// death while one is pending is ignored, and a melee enemy never gets a second bar; so a
// character dies once per life and no bar is left floating behind.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "widgets/bar_follow.h"
#include "widgets/fill_bar.h"

class HealthSystem : public Component, public IDeathSource {
 public:
  // Editor wiring.
  /// Where the bar is created and whose height it keeps.
  Ref<GameObject> healthBarPoint;
  /// The bar: a BarFollow, and a FillBar on it or among its children.
  Prefab healthBarObj;
  float deadDelay = 0;
  /// The height of the character's mover, which places its bar.
  float controllerHeight = 0;

  Ref<GameObject> healthBar;
  Ref<BarFollow> barFollowScript;
  Ref<FillBar> fillBar;

  /// Raised deadDelay seconds after health reached 0.
  Event<> OnDeath;
  /// Raised with the full amount of every hit taken.
  Event<float> DamageEvent;
  float maxHealth = 10;
  float currentHealth = 0;

  /// Takes a hit (normally through the Damageable).
  void GetDamage(float amount);
  /// Maximum and current health become `newValue`; the bar jumps to it.
  void UpdateMaxHealth(float newValue);
  /// The bar jumps to the current health.
  void UpdateHealthBarDirectly();
  /// Health 0, the delayed death, and the bar hidden.
  void FakeDeath();
  /// The delayed death, health untouched.
  void Death();
  /// The bar, created first when there is none.
  GameObject* GetHealthBar();
  void DisableHealthBar();
  void EnableHealthBar();
  /// Hangs the bar under `parent`.
  void BoundHealthBar(GameObject* parent);
  bool IsDeathPending() const { return deathPending_; }

  Event<>& DeathEvent() override { return OnDeath; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetupHealthBar();
  void UpdateHealthBar();
  float Fraction() const;
  void StartDelayedDeath();
  Routine DelayedDeath();

  bool deathPending_ = false;
};
