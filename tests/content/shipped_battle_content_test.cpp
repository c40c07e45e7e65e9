// Rules the shipped battle content keeps so that the levels can be played, fit their arenas
// and pay into the merge mode what it needs; the loader checks the format, these the design.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/merge_database.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "content/shipped_content.h"

namespace {

const BattleContent& Battle() { return ShippedContent().battle; }
const std::vector<LevelContent>& Levels() { return Battle().levels.levels; }

template <typename Component>
const Component* Find(const MergeItemBase& entry) {
  for (const auto& component : entry.components)
    if (auto* found = dynamic_cast<const Component*>(component.get())) return found;
  return nullptr;
}

// The shipped catalogue with its lookup maps built, once for the suite.
const MergeDatabase& ShippedDatabase() {
  static const MergeDatabase database(ShippedContent().merge.itemDatabase, ShippedContent().merge.taskDatabase);
  return database;
}

const MergeItemBase* Entry(const std::string& chain, int level) {
  const MergeItemUnit* unit = ShippedDatabase().GetItemDatabase().GetUnit(chain);
  return unit ? unit->GetItemBase(level).get() : nullptr;
}

// The energy a level's rewards give back when the batteries among them are used.
int EnergyReturned(const LevelContent& level) {
  int energy = 0;
  auto add = [&energy](const MergeItemBase& item) {
    if (const auto* consumable = Find<MergeItemConsumableBase>(item)) energy += consumable->GetAmount();
  };
  for (const auto& item : level.rewardItems) add(*item);
  for (const ChestContent& chest : level.chests)
    for (const LimitedGeneratorItem& row : chest.items)
      if (const MergeItemBase* item = Entry(row.name, row.level)) add(*item);
  return energy;
}

bool Inside(const Vec3& point, const ObstacleContent& box, float margin) {
  return std::abs(point.x - box.position.x) < box.size.x / 2 + margin &&
         std::abs(point.z - box.position.z) < box.size.z / 2 + margin;
}

TEST(ShippedBattleContentTest, TwentyFiveLevelsOnAtLeastFourArenaLayouts) {
  ASSERT_GE(Levels().size(), 25u);
  std::set<std::vector<float>> layouts;
  for (const LevelContent& level : Levels()) {
    std::vector<float> shape{level.arenaSize.x, level.arenaSize.y};
    for (const ObstacleContent& box : level.obstacles)
      shape.insert(shape.end(), {box.position.x, box.position.z, box.size.x, box.size.z});
    layouts.insert(shape);
  }
  EXPECT_GE(layouts.size(), 4u);
}

// Fifteen kinds at least, melee and ranged; a boss is a melee enemy of at least 500 health
// that comes in a wave of three or fewer.
TEST(ShippedBattleContentTest, LevelsUseFifteenKindsMeleeRangedAndBosses) {
  std::set<std::string> kinds, melee, ranged, bosses;
  for (const LevelContent& level : Levels())
    for (const EnemyWaveContent& wave : level.enemyPools)
      for (const EnemyUnitContent& unit : wave.enemyUnits) {
        const EnemyTemplate* t = Battle().enemies.Find(unit.enemyType);
        ASSERT_NE(t, nullptr);
        const EnemyKind* kind = FindEnemyKind(t->kind);
        ASSERT_NE(kind, nullptr) << t->kind << ": levels use the kinds with their own formulas";
        kinds.insert(t->kind);
        (t->base == EnemyBaseKind::Melee ? melee : ranged).insert(t->kind);
        if (t->base == EnemyBaseKind::Melee && wave.quantity <= 3 && kind->stats(unit.level).maxHealth >= 500)
          bosses.insert(t->kind);
      }
  EXPECT_GE(kinds.size(), 15u);
  EXPECT_GE(melee.size(), 6u);
  EXPECT_GE(ranged.size(), 4u);
  EXPECT_GE(bosses.size(), 2u);
}

// A unit at a level where it stands still, strikes every frame or never fires is a content
// slip (the loader only warns), and so is a ranged template without shots to fire.
TEST(ShippedBattleContentTest, EveryUnitMovesAndAttacksAtItsLevel) {
  for (size_t n = 0; n < Levels().size(); ++n)
    for (const EnemyWaveContent& wave : Levels()[n].enemyPools)
      for (const EnemyUnitContent& unit : wave.enemyUnits) {
        SCOPED_TRACE("level " + std::to_string(n) + " " + unit.enemyType + " at " + std::to_string(unit.level));
        const EnemyStats stats = FindEnemyKind(Battle().enemies.Find(unit.enemyType)->kind)->stats(unit.level);
        EXPECT_GT(stats.movementSpeed, 0);
        EXPECT_GT(stats.attackSpeed, 0);
        EXPECT_GT(stats.damage, 0);
        EXPECT_GT(unit.probability, 0);
      }
}

// A spawner within its check range of the spawn point would refuse every spawn until the
// character walked away; one inside a wall would put enemies into it.
TEST(ShippedBattleContentTest, SpawnersAndTheSpawnPointStandFreeInsideTheArena) {
  for (size_t n = 0; n < Levels().size(); ++n) {
    const LevelContent& level = Levels()[n];
    SCOPED_TRACE("level " + std::to_string(n));
    auto inArena = [&level](const Vec3& p, float margin) {
      return std::abs(p.x) <= level.arenaSize.x / 2 - margin && std::abs(p.z) <= level.arenaSize.y / 2 - margin;
    };
    EXPECT_TRUE(inArena(level.charSpawnPoint, 1));
    for (const ObstacleContent& box : level.obstacles) EXPECT_FALSE(Inside(level.charSpawnPoint, box, 1));
    for (const SpawnerContent& spawner : level.spawners) {
      SCOPED_TRACE(spawner.name);
      EXPECT_GT(Vec3::Distance(spawner.position, level.charSpawnPoint), spawner.charCheckRange + 1);
      EXPECT_TRUE(inArena(spawner.position + Vec3{spawner.areaX, 0, spawner.areaZ}, 0.5f));
      EXPECT_TRUE(inArena(spawner.position - Vec3{spawner.areaX, 0, spawner.areaZ}, 0.5f));
      for (const ObstacleContent& box : level.obstacles) EXPECT_FALSE(Inside(spawner.position, box, 0.5f));
    }
  }
}

// The battle tutorial watches these two spawners; level 0 is free and pays nothing.
TEST(ShippedBattleContentTest, LevelZeroHasTheTutorialSpawnersAndNoRewards) {
  const LevelContent& first = Levels().front();
  std::vector<std::string> names;
  for (const SpawnerContent& spawner : first.spawners) names.push_back(spawner.name);
  EXPECT_EQ(names, (std::vector<std::string>{"meleeSpawner", "rangedSpawner"}));
  EXPECT_TRUE(first.rewardItems.empty());
  EXPECT_TRUE(first.chests.empty());
}

// Every later level gives back about the energy it cost, and the rest of what it pays is
// either asked for by some task or a generator that makes such items.
TEST(ShippedBattleContentTest, RewardsReturnTheLevelsEnergyAndFeedTheTasks) {
  std::set<std::string> asked;
  for (const auto& task : ShippedContent().merge.taskDatabase.unitList)
    for (const auto& item : task->GetRequirements().requiredItems) asked.insert(item->mergeItemName);
  const int cost = ShippedContent().merge.board.energy.energyUsagePerLevel;
  for (size_t n = 1; n < Levels().size(); ++n) {
    const LevelContent& level = Levels()[n];
    SCOPED_TRACE("level " + std::to_string(n));
    const int energy = EnergyReturned(level);
    EXPECT_GE(energy, cost - 1);
    EXPECT_LE(energy, cost + 2);
    std::vector<const MergeItemBase*> paid;
    for (const auto& item : level.rewardItems) paid.push_back(item.get());
    for (const ChestContent& chest : level.chests)
      for (const LimitedGeneratorItem& row : chest.items) paid.push_back(Entry(row.name, row.level));
    EXPECT_GE(paid.size(), 3u);
    for (const MergeItemBase* item : paid) {
      ASSERT_NE(item, nullptr);
      if (Find<MergeItemConsumableBase>(*item)) continue;
      const bool feedsTasks = asked.count(item->mergeItemName) > 0;
      EXPECT_TRUE(feedsTasks || Find<MergeItemGeneratorBase>(*item)) << item->mergeItemName;
    }
  }
}

}  // namespace
