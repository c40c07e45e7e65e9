#pragma once
// MainChar: the root of the battle character. It keeps the character's own copy of the six
// stats and applies them to health, movement and combat (each application heals to full and
// refills the magazine); it builds the ammo bar under the health bar; when the health runs
// out it tells the other character parts, and when the death animation ends it reports the
// loss; hits flash the damage overlay; and every 0.4 s it gathers the crystals within reach.
//
// Beyond the plain rules: a character whose template carries no stats and that has been
// given none runs on zero stats only until the level flow's stats arrive (the shipped
// template carries the base stats), and stat values that do not fit a whole number are
// clamped before they are shown as one.

#include <functional>
#include <optional>

#include "battle/main_char_base.h"
#include "catalogue/character_stats.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

class CharBattle;
class CharControl;
class CharacterScreens;
class FillBar;
class HealthSystem;
class LevelManager;

class MainChar : public MainCharBase {
 public:
  static constexpr int kCollectSlots = 10;
  static constexpr double kCollectSeconds = 0.4;
  /// Where the ammo bar sits under the health bar, in interface units.
  static constexpr Vec3 kAmmoBarOffset{0, -177, 0};

  /// The character's own stats; the template's, then the level flow's.
  std::optional<CharacterStats> charStats;
  /// Editor wiring; the object's own when not set.
  Ref<HealthSystem> healthSystem;
  /// Raised when the character dies, before anything else happens.
  Event<> onDeathEvent;
  float resourceColletRadius = 4;
  Prefab ammoBarTemplate;
  Ref<GameObject> ammoBarPoint;

  /// Takes a copy of `stats` and applies it.
  void UpdateCharStats(const CharacterStats& stats) override;
  /// Hands `bullets` to the blaster.
  void UpdateRemainingBullets(float bullets) override;
  void ReportState(Json& character) const override;
  /// Applies the stats to health (full), combat (a full magazine) and movement.
  void UpdateComponentStats();
  void UpdateAmmoBar(float fillAmount, float remainingBullets);

  // Stat upgrades, each followed by a fresh application and the main menu's label.
  void UpdateMeleeDamage();
  void UpdateRangeDamage();
  void UpdateMaxHP();
  void UpdateBlasterCapacity();

  /// The death animation has ended: the level is lost.
  void CharDieEvent();

  GameObject* AmmoBarObj() const { return ammoBarObj.Get(); }
  FillBar* AmmoBar() const { return ammoBar.Get(); }

  void Awake() override;
  void Start() override;

 private:
  void SetupComponents();
  void OnDeath();
  void OnLevelComplete();
  Routine ResourceCollect();
  void CheckResources();
  void OnDamage(float amount);
  HealthSystem* Health();
  /// Changes the stats, applies them afresh and shows the new value on the main menu.
  void Upgrade(const std::function<void(CharacterStats&)>& change,
               const std::function<void(CharacterScreens&, const CharacterStats&)>& show);
  CharacterStats& Stats();

  Ref<LevelManager> levelManager;
  Ref<CharBattle> charBattle;
  Ref<CharControl> charControl;
  RoutineHandle collectRoutine;
  Ref<GameObject> ammoBarObj;
  Ref<FillBar> ammoBar;
};
