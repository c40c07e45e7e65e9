#pragma once
// DummySpawnerController: a test spawner outside the level flow. Every pass, after 0.5 s,
// it visits its spawners and, for each enemy pool with an idle copy at that moment, spawns
// a burst of unscaled enemies there, one pool a frame, resting a random while after each
// spawner. One live instance; a second removes its object.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/single_instance.h"

class EnemyBase;
class EnemySpawner;

class DummySpawnerController : public Component {
 public:
  static DummySpawnerController* Instance() { return instance_.Get(); }

  std::vector<Ref<EnemySpawner>> spawners;
  std::vector<EnemyBase*> activeEnemies;
  /// Burst size bounds, the upper one excluded.
  int minEnemyCount = 1;
  int maxEnemyCount = 2;
  /// Bounds of the rest after each spawner, in seconds.
  float minTime = 1;
  float maxTime = 2;
  RoutineHandle spawnEnemy;

  void SetSpawner(EnemySpawner* spawner) { spawners.push_back(spawner); }
  void AddEnemy(EnemyBase* enemy);
  void RemoveEnemy(EnemyBase* enemy);
  const std::vector<EnemyBase*>& GetActiveEnemies() const { return activeEnemies; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine SpawnEnemy();

  static inline SingleInstance<DummySpawnerController> instance_;
};
