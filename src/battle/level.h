#pragma once
// Level: one battle level placed in the scene: its waves of enemies, its spawners, where
// the character starts, its kill target and what winning it pays. The waves are consumed
// as enemies spawn (quantities fall, an exhausted wave leaves, the next becomes current);
// a copy of the authored waves, made when the level wakes, rebuilds them after a win and
// before a retry.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "tasks/level_manager_base.h"

class EnemySpawner;

/// One kind of enemy a wave may spawn: the template's name (its pool tag), the share of the
/// spawn roll it takes, and the level its stats are scaled to.
struct EnemyUnit {
  std::string enemyType;
  float probability = 0;
  int level = 0;
};

/// A wave: how many enemies it still has to spawn, and of which units.
struct EnemyPool {
  int quantity = 0;
  std::vector<EnemyUnit> enemyUnits;
};

class Level : public Component {
 public:
  std::vector<std::shared_ptr<const MergeItemBase>> rewardItems;
  std::vector<Chest> chests;
  /// The waves still to spawn; the first is the current one.
  std::vector<EnemyPool> enemyPools;
  /// The authored waves, copied when the level wakes.
  std::vector<EnemyPool> enemyPoolsRecovery;
  /// Visited in order by every spawn pass.
  std::vector<Ref<EnemySpawner>> spawners;
  Ref<GameObject> charSpawnPoint;
  /// The kill target.
  int maxEnemyCount = 0;

  std::vector<EnemyPool>& GetEnemyPool() { return enemyPools; }
  /// Takes `count` from the current wave; when that empties it, the wave leaves and the
  /// result is what it actually gave (count plus the remaining quantity). With no wave
  /// left, `count`.
  int DecreaseQuantity(int count);
  const std::vector<Ref<EnemySpawner>>& GetEnemySpawners() const { return spawners; }
  GameObject* GetCharSpawnPoint() const { return charSpawnPoint.Get(); }
  int GetMaxEnemyCount() const { return maxEnemyCount; }
  /// The reward items, then every chest's item: what the success screen lists.
  std::vector<std::shared_ptr<const MergeItemBase>> GetRewards() const;
  const std::vector<Chest>& GetChestRewards() const { return chests; }
  const std::vector<std::shared_ptr<const MergeItemBase>>& GetItemRewards() const { return rewardItems; }
  /// Back to the authored waves.
  void LoadEnemyPools() { enemyPools = enemyPoolsRecovery; }

  void Awake() override { enemyPoolsRecovery = enemyPools; }
};
