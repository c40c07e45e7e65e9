#pragma once
// CharBattle: the character's automatic combat. Every 0.1 s it looks for enemies in the melee
// zone around the character: the nearest one there becomes the target, the character faces it
// and the attack machine swings the saber, whose hits the swing animation times. With nothing
// in reach and the character standing still, a second search every 0.2 s takes the nearest
// enemy on the whole board and, when it is within blaster range, in plain sight and the
// magazine holds a bullet, switches to the blaster, whose shots the shot animation times.
// Every enemy the saber hits charges the magazine a little. An arrow at the character's feet
// points at the nearest enemy while nothing is in melee reach.
//
// Beyond the plain rules: a shot with an empty magazine is not fired, and the ammo bar shows
// an empty magazine when the capacity is 0.

#include <span>
#include <vector>

#include "catalogue/character_stats.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/layer_mask.h"

class AttackSM;
class BaseState;
class Blaster;
class CharControl;
class Collider;
class EnemyBase;
class EnemyIndicator;
class GameObject;
class LevelManager;
class LightSaber;
class MainChar;

class CharBattle : public Component {
 public:
  static constexpr int kZoneSlots = 20;

  // Editor values.
  /// The layers enemies are on.
  LayerMask enemyLayer = 0;
  float attackZoneRadius = 3;
  float saberHitZoneRadius = 2;
  /// Farthest blaster target, measured in the ground plane.
  float rangedAttackLimit = 10;
  /// Projectile speed, units per second.
  float blasterSpeed = 15;
  /// Charge gained toward the next bullet per enemy the saber hits.
  float blasterChargePerHit = 0.1f;
  Ref<Blaster> blaster;
  Prefab indicatorTemplate;

  /// Takes the magazine size (filling it) and the two damages from `stats`.
  void SetupStats(const CharacterStats& stats);
  /// The magazine holds `amount` bullets from now on; the ammo bar shows it.
  void UpdateRemainingBullets(int amount);

  // Animation events of the swing and the shot.
  void SwingStartEvent();
  void SwingHitEvent();
  void SwingLastPointEvent();
  void SwingEndEvent();
  void BlasterFire();

  float RemainingBullets() const { return blasterRemainingBullets; }
  float MagazineCapacity() const { return blasterMagazineCapacity; }
  float Charger() const { return charger; }
  float MeleeDamage() const { return meleeDamage; }
  float BlasterDamage() const { return blasterDamage; }
  bool BlasterActive() const { return blasterActive; }
  GameObject* ClosestEnemy() const { return closestEnemy.Get(); }
  AttackSM* StateMachine() const { return attackSM.Get(); }
  EnemyIndicator* Indicator() const { return enemyIndicator.Get(); }
  bool RangeSearchRunning() const { return static_cast<bool>(rangeAttackRoutine); }
  /// "Idle", "Melee" or "Ranged"; "None" once the machine is gone.
  const char* AttackStateName() const;

  /// One melee-zone check with `colliders` as its result (the first `count` of them).
  void AttackTypeDecider(int count, std::span<Collider* const> colliders);
  /// One ranged search at once.
  void RangeSearch();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetupComponents();
  Routine CheckAttackZoneRoutine();
  void CheckAttackZone();
  void CheckLocked();
  void DetectClosestEnemy();
  void CheckSaberHitZone(Vec3 hitPosition);
  void GiveDamageToEnemy(Collider& enemy);
  void ActivateLightSaber();
  void DeactivateLightSaber();
  void OnDeath();
  Routine RangeAttackRoutine();
  void ActivateBlaster();
  void DeactivateBlaster();
  void RaycastToClosestEnemy(EnemyBase* enemy);
  EnemyBase* GetClosestEnemy() const;
  void ChargeBlaster();
  void RangedToIdle();
  void UpdateEnemyIndicator();
  void UpdateAmmoBar();
  /// The movement machine's current state, or null.
  const BaseState* MovementState() const;
  enum class Attack { None, Idle, Melee, Ranged };
  /// The attack machine's current state; None once the machine is gone.
  Attack CurrentAttack() const;
  void SwitchAttack(Attack state);

  Ref<CharControl> charControl;
  Ref<MainChar> mainChar;
  Ref<AttackSM> attackSM;
  Ref<LevelManager> levelManager;
  float meleeDamage = 0;
  float blasterDamage = 0;
  const std::vector<EnemyBase*>* allEnemiesOnBoard = nullptr;
  std::vector<Ref<Collider>> enemyListInZone;
  std::vector<Ref<Collider>> damagedEnemies;
  Ref<GameObject> closestEnemy;
  Ref<LightSaber> lightSaber;
  RoutineHandle attackZoneRoutine;
  RoutineHandle rangeAttackRoutine;
  bool blasterActive = false;
  Vec3 blasterFireDir;
  float blasterMagazineCapacity = 5;
  float blasterRemainingBullets = 0;
  float charger = 0;
  Ref<EnemyIndicator> enemyIndicator;
};
