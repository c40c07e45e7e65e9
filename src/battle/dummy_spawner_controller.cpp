/*
 * Runs an endless chain of spawn passes, each one a routine that starts its successor as it ends.
 * Only the instance that claimed the shared slot starts the chain. The list of active enemies is
 * just stored here for callers; the passes do not read it.
 */
#include "battle/dummy_spawner_controller.h"

#include <algorithm>

#include "battle/enemy_spawner.h"
#include "battle/manager_provider.h"
#include "battle/object_pooler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {
constexpr double kPassDelay = 0.5;
}  // namespace

void DummySpawnerController::Awake() {
  if (!instance_.Claim(this)) Destroy(&gameObject());
}

void DummySpawnerController::OnDestroy() { instance_.Release(this); }

void DummySpawnerController::Start() {
  if (Instance() == this) spawnEnemy = StartRoutine(SpawnEnemy());
}

Routine DummySpawnerController::SpawnEnemy() {
  co_await WaitSeconds(kPassDelay);
  Random& random = engine().random();
  // Copied because the pass is suspended between steps, and a SetSpawner call meanwhile could
  // reallocate the vector being walked.
  const std::vector<Ref<EnemySpawner>> visited = spawners;
  for (const Ref<EnemySpawner>& each : visited) {
    EnemySpawner* spawner = each.Get();
    if (!spawner) continue;
    const std::vector<std::string> tags = spawner->enemyTypes;
    for (const std::string& tag : tags) {
      ManagerProvider* provider = ManagerProvider::Instance();
      ObjectPooler* pooler = provider ? provider->GetObjectPooler() : nullptr;
      const ObjectPooler::Queue* idle = pooler ? pooler->GetPool(tag) : nullptr;
      // With the default bounds 1 and 2 the burst is always one enemy, as 2 is excluded.
      if (idle && !idle->empty()) spawner->SpawnMultipleEnemy(tag, random.Range(minEnemyCount, maxEnemyCount));
      // Waits even when the pool was skipped.
      co_await NextFrame();
    }
    co_await WaitSeconds(random.Range(minTime, maxTime));
  }
  spawnEnemy = StartRoutine(SpawnEnemy());
}

void DummySpawnerController::AddEnemy(EnemyBase* enemy) {
  if (std::find(activeEnemies.begin(), activeEnemies.end(), enemy) == activeEnemies.end())
    activeEnemies.push_back(enemy);
}

void DummySpawnerController::RemoveEnemy(EnemyBase* enemy) {
  if (auto found = std::find(activeEnemies.begin(), activeEnemies.end(), enemy); found != activeEnemies.end())
    activeEnemies.erase(found);
}
