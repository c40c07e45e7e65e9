#pragma once
// RangeEnemy: the base of the enemies that shoot. A plain RangeEnemy is scaled by its
// template's row of the enemy parameter table; each ranged kind fixes its own formulas
// instead (EnemyOfKind). Its attack speed is a rate of fire. Its aiming and shooting read
// damage, attackSpeed and speed, which every scaling refreshes.

#include <string_view>

#include "battle/enemy_base.h"
#include "catalogue/enemy_kind.h"
#include "catalogue/enemy_template.h"

class RangeEnemy : public EnemyBase {
 public:
  /// The scaling parameters; editor values until SetEnemyParameters replaces them.
  EnemyParameter enemyParameter;
  float damage = 0;
  float attackSpeed = 0;
  float speed = 0;

  void SetEnemyParameters(const EnemyParameter& parameter) { enemyParameter = parameter; }
  /// Computes the stats at `level` and hands them on.
  virtual void SetEnemyStats(int level) { ApplyStats(PlainEnemyStats(enemyParameter, level)); }
  /// Whether the parameter table's row matters; a kind with fixed formulas needs none.
  virtual bool UsesParameters() const { return true; }

  std::string_view KindName() const override { return EnemyTemplate::kPlainRange; }

 protected:
  void PushFightingStats() override {
    damage = enemyStats.damage;
    attackSpeed = enemyStats.attackSpeed;
    speed = enemyStats.movementSpeed;
  }
};
