/*
 * Spends the current wave as enemies spawn and lists the level's rewards together.
 */
#include "battle/level.h"

int Level::DecreaseQuantity(int count) {
  if (enemyPools.empty()) return count;
  EnemyPool& current = enemyPools.front();
  current.quantity -= count;
  if (current.quantity > 0) return count;
  // The quantity is 0 or below here: taking 3 from a wave of 2 leaves -1, and 3 - 1 = 2.
  const int taken = count + current.quantity;
  enemyPools.erase(enemyPools.begin());
  return taken;
}

std::vector<std::shared_ptr<const MergeItemBase>> Level::GetRewards() const {
  std::vector<std::shared_ptr<const MergeItemBase>> rewards = rewardItems;
  for (const Chest& chest : chests)
    if (chest.itemBase) rewards.push_back(chest.itemBase);
  return rewards;
}
