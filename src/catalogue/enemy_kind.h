#pragma once
// EnemyKind: the fixed stat formulas of each enemy kind of the game, by kind name. Every
// kind derives from one of the two enemy bases, melee or ranged, and sets its four stats
// from the enemy level: level terms in whole numbers, then as floats. The formulas are
// code, not content; enemies.json picks a kind by name for each enemy template.
//
// EnemyStats and EnemyParameter are the records the kinds and the plain bases work with.

#include <span>
#include <string_view>

/// An enemy's current stats. attackSpeed is a delay between strikes for melee enemies and
/// a rate of fire for ranged ones.
struct EnemyStats {
  float maxHealth = 0;
  float damage = 0;
  float attackSpeed = 0;
  float movementSpeed = 0;

  friend bool operator==(const EnemyStats&, const EnemyStats&) = default;
};

/// The scaling parameters of a plain melee or ranged enemy, in their editor order.
struct EnemyParameter {
  float damageLevelSquareParameter = 0;
  float damageLevelParameter = 0;
  float damageConstant = 0;
  float hpLevelSquareParameter = 0;
  float hpLevelParameter = 0;
  float hpConstant = 0;
  float attackSpeedConstant = 0;
  float movementSpeedConstant = 0;
};

enum class EnemyBaseKind { Melee, Range };

struct EnemyKind {
  std::string_view name;
  EnemyBaseKind base;
  /// The stats at `level`.
  EnemyStats (*stats)(int level);
};

/// The 35 kinds, in the order the game lists them.
std::span<const EnemyKind> EnemyKinds();
/// The kind of that exact name, or null.
const EnemyKind* FindEnemyKind(std::string_view name);
/// The stats of a plain base at `level`: each constant plus its linear and square terms.
EnemyStats PlainEnemyStats(const EnemyParameter& parameter, int level);
