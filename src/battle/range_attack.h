#pragma once
// RangeAttack: the ranged enemy stands facing the character and charges its attack bar,
// attackSpeed tenths of the bar every 0.1 s, firing a projectile from the projectiles'
// pool each time the bar is full. Leaving the state loses the charge. While the character
// is dead it stops charging and stops aiming.

#include "battle/death_watch.h"
#include "battle/i_state.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Animator;
class GameObject;
class HealthSystem;

class RangeAttack : public IState {
 public:
  /// Seconds between charging ticks.
  static constexpr double kChargeInterval = 0.1;

  RangeAttack(GameObject* enemy, GameObject* player, float speed, float damage, GameObject* attackBar,
              GameObject* firePoint, Animator* animator, float attackSpeed);

  void Tick() override;
  void OnEnter() override;
  void OnExit() override;
  /// Turns to the character and fires a projectile from `position`.
  void Shoot(Vec3 position);

  Ref<GameObject> enemy;
  Ref<GameObject> player;
  /// The projectiles' speed.
  float speed = 0;
  float damage = 0;
  float attackSpeed = 0;
  Ref<GameObject> firePoint;
  Ref<GameObject> attackBar;
  /// Game time of the last charging tick.
  double startTime = 0;
  /// The bar's charge, 0 to 1.
  float fillAmount = 0;
  Vec3 targetDirection;
  bool isEnemyDead = false;
  Ref<Animator> animator;

 private:
  void EnemyDied() { isEnemyDead = true; }
  const HealthSystem* PlayerHealth() const;
  /// Whether the character's health is enabled.
  bool PlayerAlive() const;
  void ShowCharge() const;
  void FaceThePlayer();
  Vec3 FirePosition() const;

  DeathWatch deathWatch_;
};
