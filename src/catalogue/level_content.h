#pragma once
// LevelContent: the battle levels as levels.json gives them. Each level is an arena at the
// world origin with its obstacles, the character's spawn point, its spawners, its waves of
// enemy units, the kill target and the rewards paid into the merge board when it is won.
// LevelTuning holds the level manager's spawn pacing and the starting level number.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "platform/core/math.h"

/// Enemies out of their pools at once: the battle is built to hold this many, and spawning
/// waits below it whatever the levels ask for, so no content can make memory run away.
inline constexpr int kMaxEnemiesOut = 2000;
/// The highest enemy level: the stat formulas stay within whole and finite numbers.
inline constexpr int kMaxEnemyLevel = 10000;

/// One kind of enemy a wave may spawn: the template's name, the share of the roll it takes
/// and the level its stats are scaled to.
struct EnemyUnitContent {
  std::string enemyType;
  float probability = 0;
  int level = 0;
};

struct EnemyWaveContent {
  int quantity = 0;
  std::vector<EnemyUnitContent> enemyUnits;
};

/// A spawn area: its centre and half-extents along x and z, and the name its object takes.
struct SpawnerContent {
  Vec3 position;
  float areaX = 0;
  float areaZ = 0;
  float charCheckRange = 12;
  /// Empty: "Spawner_" and its place in the level's list.
  std::string name;
};

/// A solid box standing on the ground: its centre on the ground and its size.
struct ObstacleContent {
  Vec3 position;
  Vec3 size;
};

struct ChestContent {
  std::shared_ptr<const MergeItemBase> itemBase;
  std::vector<LimitedGeneratorItem> items;
};

/// The battle tutorial of a level: the spawners whose enemies' deaths it reports, by name.
struct TutorialContent {
  std::string meleeSpawner;
  std::string rangedSpawner;
};

struct LevelContent {
  /// Width (x) and depth (z) of the walled arena around the origin.
  Vec2 arenaSize{36, 36};
  std::vector<ObstacleContent> obstacles;
  Vec3 charSpawnPoint;
  /// The kill target.
  int maxEnemyCount = 1;
  std::vector<EnemyWaveContent> enemyPools;
  std::vector<SpawnerContent> spawners;
  std::vector<std::shared_ptr<const MergeItemBase>> rewardItems;
  std::vector<ChestContent> chests;
  /// Absent: the level has no tutorial.
  std::optional<TutorialContent> tutorial;
};

struct LevelTuning {
  int minEnemyCount = 1;
  int maxEnemyCount = 2;
  float minTimeSpawn = 1;
  float maxTimeSpawn = 2;
  /// The level number of a first start.
  int currentLevel = 0;
};

struct LevelsContent {
  LevelTuning tuning;
  std::vector<LevelContent> levels;
};
