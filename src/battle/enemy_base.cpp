/*
 * Brings a pooled enemy into the fight and takes it out again. OnObjectSpawn subscribes to the
 * death event and joins the level's list; both exits run through LeaveFight, which undoes these
 * two steps before handing the object back. A missing level manager just skips its steps.
 */
#include "battle/enemy_base.h"

#include "battle/enemy_move.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/object_pooler.h"
#include "platform/core/game_object.h"

namespace {
LevelManager* CurrentLevelManager() {
  ManagerProvider* provider = ManagerProvider::Instance();
  return provider ? provider->GetLevelManager() : nullptr;
}
}  // namespace

void EnemyBase::OnObjectSpawn() {
  if (auto* health = GetComponent<HealthSystem>()) {
    health->SetEnabled(true);
    health->OnDeath.Add(this, &EnemyBase::ReturnPool);
    watchedHealth_ = health;
  }
  if (LevelManager* levels = CurrentLevelManager()) levels->AddEnemy(this);
  // Raised last, so listeners find the health enabled and the enemy registered.
  OnSpawn.Raise();
}

void EnemyBase::SetTarget(GameObject* newTarget) {
  target = newTarget;
  if (auto* movement = GetComponent<EnemyMove>()) movement->target = newTarget;
}

void EnemyBase::ReturnPool() { LeaveFight(true); }

void EnemyBase::DirectlyReturnToPool() { LeaveFight(false); }

void EnemyBase::LeaveFight(bool counted) {
  // Without this a reused enemy would hold two subscriptions after its next hand-out, and one
  // death would run ReturnPool twice.
  if (HealthSystem* health = watchedHealth_.Get()) health->OnDeath.Remove(this, &EnemyBase::ReturnPool);
  watchedHealth_.Reset();
  LevelManager* levels = CurrentLevelManager();
  if (levels && counted) levels->CountEnemy();
  if (levels) levels->RemoveEnemy(this);
  if (ObjectPooler* pooler = ObjectPooler::Instance()) {
    pooler->ReturnToPool(&gameObject(), enemyTag);
  } else {
    // Without a pooler the object is just deactivated.
    gameObject().SetActive(false);
  }
}

void EnemyBase::ApplyStats(const EnemyStats& stats) {
  enemyStats.maxHealth = stats.maxHealth;
  if (auto* health = GetComponent<HealthSystem>()) health->UpdateMaxHealth(stats.maxHealth);
  enemyStats.damage = stats.damage;
  enemyStats.attackSpeed = stats.attackSpeed;
  enemyStats.movementSpeed = stats.movementSpeed;
  if (auto* movement = GetComponent<EnemyMove>()) {
    movement->damage = stats.damage;
    movement->attackDelay = stats.attackSpeed;
    movement->speed = stats.movementSpeed;
  }
  PushFightingStats();
}
