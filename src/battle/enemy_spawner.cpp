/*
 * Places pooled enemies in a rectangle around this object and prepares them for battle. SpawnEnemy
 * checks the level flags and the character's distance, draws a point, takes the enemy from the
 * pool, scales it, aims it and then announces it. The two flags are closed by the level manager's
 * events and opened again by LevelStart, which has to run before SpawnEnemy can succeed.
 */
#include "battle/enemy_spawner.h"

#include "battle/enemy_base.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/melee_enemy.h"
#include "battle/object_pooler.h"
#include "battle/range_enemy.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {
// Plain templates take their parameter row first; an enemy without a row keeps the
// parameters it has and is still scaled.
template <class Base>
void Scale(Base& enemy, const std::string& name, int level) {
  ManagerProvider* provider = ManagerProvider::Instance();
  const EnemyParameters* table = provider ? provider->GetEnemyParameters() : nullptr;
  if (!table) return;
  if (enemy.UsesParameters()) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (const EnemyParameter* row = table->GetEnemyParameters(pooler ? pooler->FindTemplate(name) : nullptr))
      enemy.SetEnemyParameters(*row);
  }
  enemy.SetEnemyStats(level);
}
}  // namespace

void EnemySpawner::Awake() {
  if (ManagerProvider* provider = ManagerProvider::Instance()) levelManager = provider->GetLevelManager();
  Subscribe();
}

void EnemySpawner::OnEnable() { Subscribe(); }

// Does nothing without a level manager, so Awake looks the manager up before it calls this.
void EnemySpawner::Subscribe() {
  LevelManager* levels = levelManager.Get();
  if (!levels) return;
  levels->OnLevelCompleted.Add(this, &EnemySpawner::SetLevelCompleted);
  levels->OnLevelFailed.Add(this, &EnemySpawner::SetLevelFailed);
}

void EnemySpawner::Start() {
  ObjectPooler* pooler = ObjectPooler::Instance();
  if (!pooler) return;
  for (const ObjectPooler::Pool& pool : pooler->pools)
    if (pooler->IsEnemyPool(pool.tag)) enemyTypes.push_back(pool.tag);
}

void EnemySpawner::SetLevelCompleted() {
  isLevelCompleted = true;
  if (LevelManager* levels = levelManager.Get()) levels->OnLevelCompleted.Remove(this, &EnemySpawner::SetLevelCompleted);
}

void EnemySpawner::SetLevelFailed() {
  isLevelFailed = true;
  if (LevelManager* levels = levelManager.Get()) levels->OnLevelFailed.Remove(this, &EnemySpawner::SetLevelFailed);
}

// Both flags must be cleared: isLevelCompleted starts out true, and either flag alone makes
// SpawnEnemy refuse.
void EnemySpawner::LevelStart() {
  isLevelCompleted = false;
  isLevelFailed = false;
}

// Offsets are drawn around the spawner's centre: at x = 10 with AreaX = 4, x falls between 6 and
// 14. The height is fixed at 0, whatever the spawner's own height.
Vec3 EnemySpawner::RandomPoint() {
  Random& random = engine().random();
  const Vec3 centre = transform().position();
  // x is drawn before z, so a seed gives the same points everywhere.
  const float x = centre.x + random.Range(-AreaX, AreaX);
  const float z = centre.z + random.Range(-AreaZ, AreaZ);
  return {x, 0, z};
}

bool EnemySpawner::SpawnEnemy(const std::string& name, int level, GameObject* target) {
  if (isLevelCompleted || isLevelFailed || !target) return false;
  // Measured from the spawner's centre, not from the point the enemy will get. With a range of 12,
  // a character at 11.9 blocks the spawn and one at exactly 12 does not.
  if (Vec3::Distance(transform().position(), target->transform().position()) < charCheckRange) return false;
  player = target;
  ObjectPooler* pooler = ObjectPooler::Instance();
  const Vec3 position = RandomPoint();
  GameObject* enemy = pooler ? pooler->SpawnFromPool(name, position, transform().rotation()) : nullptr;
  if (!enemy) return false;
  // Scaling needs the concrete type, since Scale is a template over it; aiming works through the
  // common EnemyBase.
  if (auto* melee = enemy->GetComponent<MeleeEnemy>()) Scale(*melee, name, level);
  if (auto* range = enemy->GetComponent<RangeEnemy>()) Scale(*range, name, level);
  if (auto* base = enemy->GetComponent<EnemyBase>()) base->SetTarget(target);
  EnemySpawnedEvent.Raise(enemy);
  return true;
}

void EnemySpawner::SpawnMultipleEnemy(const std::string& name, int count) {
  ObjectPooler* pooler = ObjectPooler::Instance();
  if (!pooler) return;
  // A pool that gives nothing does not end the loop, so fewer than `count` enemies may appear.
  // EnemySpawnedEvent is not raised for them.
  for (int i = 0; i < count; ++i) {
    const Vec3 position = RandomPoint();
    if (GameObject* enemy = pooler->SpawnFromPool(name, position, transform().rotation()))
      if (auto* base = enemy->GetComponent<EnemyBase>()) base->SetTarget(player.Get());
  }
}
