/*
 * Turns hits into lost health, a moving bar and one delayed death. GetDamage subtracts and, at 0,
 * goes through StartDelayedDeath, where FakeDeath and Death also arrive; the pending flag there
 * lets one routine run at a time. OnEnable and OnDisable frame a life: the first refills health,
 * the second removes the bar and clears the flag.
 */
#include "battle/health_system.h"

#include "battle/damageable.h"
#include "battle/main_char_base.h"
#include "battle/melee_enemy.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void HealthSystem::Awake() {
  if (auto* damageable = GetComponent<Damageable>()) damageable->OnGetDamage.Add(this, &HealthSystem::GetDamage);
}

void HealthSystem::OnEnable() {
  deathPending_ = false;
  if (GetComponent<MainCharBase>()) SetupHealthBar();
  // A pooled object comes back through here, so whatever health its last life ended with is
  // replaced by the maximum.
  currentHealth = maxHealth;
  UpdateHealthBar();
}

void HealthSystem::OnDisable() {
  // Routines end with the component, so a death cut short is no longer pending.
  deathPending_ = false;
  if (GameObject* bar = healthBar.Get()) Destroy(bar);
  healthBar.Reset();
  barFollowScript.Reset();
  fillBar.Reset();
}

void HealthSystem::GetDamage(float amount) {
  if (!enabled() || currentHealth <= 0) return;
  // The bar is made before the hit is subtracted, so it first shows full health and then moves: 10
  // health hit for 3 starts at 1 and heads for 0.7.
  if (currentHealth == maxHealth && !healthBar && GetComponent<MeleeEnemy>()) SetupHealthBar();
  currentHealth -= amount;
  DamageEvent.Raise(amount);
  if (currentHealth <= 0) {
    // Overkill is cut to 0, so the bar never gets a negative fraction: 2 health hit for 5 ends at
    // 0, not -3.
    currentHealth = 0;
    StartDelayedDeath();
  }
  UpdateHealthBar();
}

void HealthSystem::StartDelayedDeath() {
  if (deathPending_) return;
  deathPending_ = true;
  StartRoutine(DelayedDeath());
}

Routine HealthSystem::DelayedDeath() {
  co_await WaitSeconds(deadDelay);
  // Listeners run before the component is disabled and refilled, so after a fatal hit they still
  // see health 0.
  OnDeath.Raise();
  SetEnabled(false);
  currentHealth = maxHealth;
  deathPending_ = false;
}

// Bypasses GetDamage, so DamageEvent is not raised. The pending check comes first, which leaves
// health and bar alone during a death already under way.
void HealthSystem::FakeDeath() {
  if (deathPending_) return;
  currentHealth = 0;
  StartDelayedDeath();
  DisableHealthBar();
}

void HealthSystem::Death() { StartDelayedDeath(); }

// The check avoids dividing by a maximum of 0; otherwise 7 of 10 gives 0.7.
float HealthSystem::Fraction() const { return maxHealth > 0 ? currentHealth / maxHealth : 0; }

void HealthSystem::SetupHealthBar() {
  if (!healthBarObj) {
    Log::Warning("There is no health bar on the object");
    return;
  }
  GameObject* anchor = healthBarPoint.Get();
  GameObject* bar = scene().Instantiate(healthBarObj);
  bar->transform().SetPosition(anchor ? anchor->transform().position() : transform().position());
  bar->transform().SetRotation(Quat::Identity());
  bar->SetActive(true);
  healthBar = bar;
  barFollowScript = bar->GetComponent<BarFollow>();
  fillBar = bar->GetComponentInChildren<FillBar>();
  if (BarFollow* follow = barFollowScript.Get()) follow->SetupBar(&gameObject(), controllerHeight, anchor);
  if (FillBar* fill = fillBar.Get()) {
    fill->SetFillAmount(Fraction());
  } else {
    Log::Warning("There is no fill bar script on the bar");
  }
}

void HealthSystem::UpdateHealthBar() {
  FillBar* fill = fillBar.Get();
  // A hidden bar is not updated; it catches up at the next update made while it is active.
  if (!fill || !healthBar || !healthBar->activeInHierarchy()) return;
  fill->SetFillAmountDelayed(Fraction());
  fill->SetCharHP(currentHealth);
}

void HealthSystem::UpdateHealthBarDirectly() {
  FillBar* fill = fillBar.Get();
  if (!fill || !healthBar || !healthBar->activeInHierarchy()) return;
  fill->SetFillAmount(Fraction());
  fill->SetCharHP(currentHealth);
}

void HealthSystem::UpdateMaxHealth(float newValue) {
  maxHealth = newValue;
  currentHealth = newValue;
  UpdateHealthBarDirectly();
}

// Can still return null when no bar prefab is set, as SetupHealthBar then only warns.
GameObject* HealthSystem::GetHealthBar() {
  if (!healthBar) SetupHealthBar();
  return healthBar.Get();
}

void HealthSystem::DisableHealthBar() {
  if (GameObject* bar = healthBar.Get()) bar->SetActive(false);
}

void HealthSystem::EnableHealthBar() {
  if (GameObject* bar = healthBar.Get()) bar->SetActive(true);
}

void HealthSystem::BoundHealthBar(GameObject* parent) {
  if (GameObject* bar = healthBar.Get()) bar->transform().SetParent(parent ? &parent->transform() : nullptr);
}
