/*
 * Entering faces the character, starts the attack animation and watches for the enemy's death;
 * each Tick may then add one step of charge, and a full bar ends in Shoot. RangeEnemy::Shot also
 * calls Shoot directly, which leaves the charge as it is. Leaving empties the bar and stops the
 * animation.
 */
#include "battle/range_attack.h"

#include "battle/enemy_projectile_base.h"
#include "battle/health_system.h"
#include "battle/object_pooler.h"
#include "battle/steering.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "widgets/fill_bar.h"

RangeAttack::RangeAttack(GameObject* enemy, GameObject* player, float speed, float damage, GameObject* attackBar,
                         GameObject* firePoint, Animator* animator, float attackSpeed)
    : enemy(enemy),
      player(player),
      speed(speed),
      damage(damage),
      attackSpeed(attackSpeed),
      firePoint(firePoint),
      attackBar(attackBar),
      animator(animator) {}

void RangeAttack::OnEnter() {
  // The death mark is not cleared in this class; a revived enemy gets a new state object from
  // RangeEnemy::SetUp.
  if (GameObject* self = enemy.Get())
    deathWatch_.Watch(self->GetComponent<HealthSystem>(), [this] { EnemyDied(); });
  FaceThePlayer();
  if (Animator* a = animator.Get()) a->SetBool("isAttacking", true);
}

void RangeAttack::Tick() {
  GameObject* self = enemy.Get();
  // At most one step is added per Tick, however long the frame: 0.25 s since the last step still
  // gives one. startTime is not reset on entry, so the first step can come at once.
  if (self && self->engine().time().time - startTime > kChargeInterval && !isEnemyDead && player &&
      PlayerAlive()) {
    startTime = self->engine().time().time;
    fillAmount += attackSpeed * 0.1f;
    ShowCharge();
    // The limit sits just under 1 so that rounding in the sum cannot cost an extra step. Charge
    // above it is lost: with attackSpeed 3 the bar goes 0.3, 0.6, 0.9, 1.2, fires on the fourth
    // step and restarts from 0.
    if (static_cast<double>(fillAmount) > 0.99) {
      fillAmount = 0;
      Shoot(FirePosition());
    }
  }
  if (const HealthSystem* health = PlayerHealth(); health && !health->enabled())
    if (Animator* a = animator.Get()) a->SetBool("isAttacking", false);
}

void RangeAttack::OnExit() {
  fillAmount = 0;
  ShowCharge();
  if (Animator* a = animator.Get()) a->SetBool("isAttacking", false);
}

void RangeAttack::Shoot(Vec3 position) {
  // Refreshes targetDirection for the projectile; with the character gone, the last direction is
  // kept.
  FaceThePlayer();
  GameObject* self = enemy.Get();
  ObjectPooler* pooler = ObjectPooler::Instance();
  if (!self || !pooler) return;
  GameObject* shot = pooler->SpawnFromPool(EnemyProjectileBase::kPoolTag, position, self->transform().rotation());
  if (!shot) return;
  if (auto* projectile = shot->GetComponent<EnemyProjectileBase>()) {
    projectile->SetupProjectile(position, targetDirection, speed, damage, {});
    projectile->Shot();
  }
}

void RangeAttack::FaceThePlayer() {
  GameObject* self = enemy.Get();
  if (!self || !player) return;
  targetDirection = FlatDirection(self->transform().position(), player->transform().position());
  TurnToward(self->transform(), targetDirection, 10, self->engine().time().deltaTime);
}

const HealthSystem* RangeAttack::PlayerHealth() const {
  return player ? player->GetComponent<HealthSystem>() : nullptr;
}

bool RangeAttack::PlayerAlive() const {
  const HealthSystem* health = PlayerHealth();
  return health && health->enabled();
}

void RangeAttack::ShowCharge() const {
  if (GameObject* bar = attackBar.Get())
    if (auto* fill = bar->GetComponentInChildren<FillBar>(true)) fill->SetFillAmount(fillAmount);
}

Vec3 RangeAttack::FirePosition() const {
  // Without a fire point the shot starts at the enemy's own position.
  if (GameObject* point = firePoint.Get()) return point->transform().position();
  return enemy ? enemy->transform().position() : Vec3{};
}
