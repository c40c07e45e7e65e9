/*
 * Joins the character's stats with its health, combat, movement and ammo bar. Start hooks the
 * level and health events, builds the bar, applies the stats and begins the collecting routine.
 * Later changes, whether a whole new set or an upgrade, pass through UpdateCharStats into
 * UpdateComponentStats, which hands the same Stats() to the other components. Death stops the
 * routine; the animator's "CharDieEvent", hooked in Awake, carries the loss to the scene's
 * GameOverHandler.
 */
#include "character/main_char.h"

#include <array>
#include <cmath>
#include <limits>

#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "character/char_battle.h"
#include "character/char_control.h"
#include "character/character_screens.h"
#include "character/collectable.h"
#include "character/game_over_handler.h"
#include "character/movement_sm.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "widgets/fill_bar.h"

namespace {
// Upgrades compound: a damage of 20 becomes 22, then 24.2.
constexpr float kUpgradeFactor = 1.1f;

// A whole number for a label; out-of-range values are held at the ends.
int WholeNumber(float value) {
  // NaN would pass through the clamp unchanged, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  // Half the int range leaves room for float rounding: 1073741823 becomes 1073741824, which still
  // fits, while the full maximum would round up to 2147483648 and overflow the cast.
  constexpr float kHighest = static_cast<float>(std::numeric_limits<int>::max() / 2);
  return static_cast<int>(std::clamp(value, -kHighest, kHighest));
}

// Compares addresses, since the states are members of the machine. "None" covers a missing control
// or machine and a machine that has not started; Idle is what remains at the end.
const char* MovementStateName(const CharControl* control) {
  const MovementSM* sm = control ? control->movementSM.Get() : nullptr;
  if (!sm || !sm->currentState) return "None";
  if (sm->currentState == &sm->Run) return "Run";
  if (sm->currentState == &sm->Death) return "Death";
  return "Idle";
}
}  // namespace

void MainChar::Awake() {
  if (Animator* animator = GetComponent<Animator>()) animator->On("CharDieEvent").Add(this, &MainChar::CharDieEvent);
}

void MainChar::Start() {
  SetupComponents();
  collectRoutine = StartRoutine(ResourceCollect());
}

// Looked up on first use, so that stats can be applied before Start has filled the reference.
HealthSystem* MainChar::Health() {
  if (!healthSystem) healthSystem = GetComponent<HealthSystem>();
  return healthSystem.Get();
}

CharacterStats& MainChar::Stats() {
  if (!charStats) charStats.emplace();
  return *charStats;
}

void MainChar::UpdateCharStats(const CharacterStats& stats) {
  // The argument can be Stats() itself, as it is in Upgrade, so a full copy is made before the
  // assignment.
  Stats() = stats.CreateCopy();
  UpdateComponentStats();
}

void MainChar::UpdateComponentStats() {
  const CharacterStats& stats = Stats();
  if (HealthSystem* health = Health()) {
    health->maxHealth = stats.maxHealth;
    health->currentHealth = stats.maxHealth;
    health->UpdateHealthBarDirectly();
  }
  charBattle = GetComponent<CharBattle>();
  charControl = GetComponent<CharControl>();
  if (CharBattle* battle = charBattle.Get()) battle->SetupStats(stats);
  if (CharControl* control = charControl.Get()) control->SetupStats(stats);
}

void MainChar::UpdateRemainingBullets(float bullets) {
  // Fractions are dropped, so 7.9 becomes 7. Call this after the stats are applied, since applying
  // them refills the magazine.
  if (CharBattle* battle = GetComponent<CharBattle>()) battle->UpdateRemainingBullets(WholeNumber(bullets));
}

void MainChar::SetupComponents() {
  if (ManagerProvider* provider = ManagerProvider::Instance()) levelManager = provider->GetLevelManager();
  if (LevelManager* levels = levelManager.Get()) levels->OnLevelCompleted.Add(this, &MainChar::OnLevelComplete);
  healthSystem = GetComponent<HealthSystem>();
  HealthSystem* health = healthSystem.Get();
  if (health) health->OnDeath.Add(this, &MainChar::OnDeath);
  GameObject* bar = health ? health->GetHealthBar() : nullptr;
  // Without a health bar to hang from, no ammo bar is made, and UpdateAmmoBar then returns early.
  if (ammoBarTemplate && bar) {
    GameObject* made = scene().Instantiate(ammoBarTemplate, &bar->transform());
    const GameObject* point = ammoBarPoint.Get();
    made->transform().SetPosition(point ? point->transform().position() : transform().position());
    made->transform().localPosition = kAmmoBarOffset;
    made->transform().localRotation = Quat::Identity();
    ammoBarObj = made;
    ammoBar = made->GetComponentInChildren<FillBar>(true);
  }
  if (FillBar* fill = ammoBar.Get()) fill->SetFillAmount(1);
  UpdateAmmoBar(1, Stats().blasterCapacity);
  if (health) health->DamageEvent.Add(this, &MainChar::OnDamage);
  UpdateComponentStats();
  if (health) health->UpdateHealthBarDirectly();
}

void MainChar::UpdateAmmoBar(float fillAmount, float remainingBullets) {
  FillBar* fill = ammoBar.Get();
  if (!fill) return;
  fill->SetFillAmount(fillAmount);
  fill->SetBlasterBulletsText(remainingBullets);
}

void MainChar::OnDamage(float) {
  if (CharacterScreens* screens = scene().FindObjectOfType<CharacterScreens>()) screens->UpdateDamageEffectScreen();
}

void MainChar::OnDeath() {
  onDeathEvent.Raise();
  if (HealthSystem* health = healthSystem.Get()) health->DamageEvent.Remove(this, &MainChar::OnDamage);
  // This also ends ResourceCollect, so a dead character gathers nothing more.
  StopAllRoutines();
  collectRoutine = {};
}

void MainChar::CharDieEvent() {
  if (GameOverHandler* outcome = scene().FindObjectOfType<GameOverHandler>(true)) outcome->GameOverFail();
}

void MainChar::OnLevelComplete() {
  if (HealthSystem* health = healthSystem.Get()) health->DamageEvent.Remove(this, &MainChar::OnDamage);
}

void MainChar::Upgrade(const std::function<void(CharacterStats&)>& change,
                       const std::function<void(CharacterScreens&, const CharacterStats&)>& show) {
  // The change is made in place and then takes the same path as new stats, so raising maxHealth
  // from 100 to 110 also heals the character to 110.
  change(Stats());
  UpdateCharStats(Stats());
  if (CharacterScreens* screens = scene().FindObjectOfType<CharacterScreens>(true)) show(*screens, Stats());
}

void MainChar::UpdateMeleeDamage() {
  Upgrade([](CharacterStats& s) { s.meleeDamage *= kUpgradeFactor; },
          [](CharacterScreens& screens, const CharacterStats& s) { screens.UpdateMeleeDamage(s.meleeDamage); });
}

void MainChar::UpdateRangeDamage() {
  Upgrade([](CharacterStats& s) { s.blasterDamage *= kUpgradeFactor; },
          [](CharacterScreens& screens, const CharacterStats& s) { screens.UpdateRangeDamage(s.blasterDamage); });
}

void MainChar::UpdateMaxHP() {
  Upgrade([](CharacterStats& s) { s.maxHealth *= kUpgradeFactor; },
          [](CharacterScreens& screens, const CharacterStats& s) { screens.UpdateMaxHP(s.maxHealth); });
}

void MainChar::UpdateBlasterCapacity() {
  // Capacity grows by one rather than by the factor, so whole values stay whole: 6 becomes 7.
  Upgrade([](CharacterStats& s) { s.blasterCapacity += 1; },
          [](CharacterScreens& screens, const CharacterStats& s) {
            screens.UpdateBlasterCapa(WholeNumber(s.blasterCapacity));
          });
}

Routine MainChar::ResourceCollect() {
  // The wait comes first, so the earliest check is 0.4 s after Start.
  co_await WaitSeconds(kCollectSeconds);
  for (;;) {
    CheckResources();
    co_await WaitSeconds(kCollectSeconds);
  }
}

void MainChar::CheckResources() {
  // One pass looks at no more than ten colliders, and those without a Collectable take up slots as
  // well.
  std::array<Collider*, kCollectSlots> found{};
  const int count = engine().physics().OverlapSphere(transform().position(), resourceColletRadius, found);
  for (int i = 0; i < count; ++i)
    if (Collectable* resource = found[i]->GetComponent<Collectable>()) resource->Collect(&gameObject());
}

void MainChar::ReportState(Json& character) const {
  const CharBattle* battle = GetComponent<CharBattle>();
  character["bullets"] = battle ? battle->RemainingBullets() : 0;
  character["capacity"] = battle ? battle->MagazineCapacity() : 0;
  character["movementState"] = MovementStateName(GetComponent<CharControl>());
  character["attackState"] = battle ? battle->AttackStateName() : "None";
}
