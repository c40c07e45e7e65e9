#pragma once
// MeleeEnemy: the base of the enemies that fight up close. A plain MeleeEnemy is scaled by
// its template's row of the enemy parameter table; each melee kind fixes its own formulas
// instead (EnemyOfKind). Its attack speed is the delay between strikes.

#include <string_view>

#include "battle/enemy_base.h"
#include "catalogue/enemy_kind.h"
#include "catalogue/enemy_template.h"

class MeleeEnemy : public EnemyBase {
 public:
  /// The scaling parameters; editor values until SetEnemyParameters replaces them.
  EnemyParameter enemyParameter;

  void SetEnemyParameters(const EnemyParameter& parameter) { enemyParameter = parameter; }
  /// Computes the stats at `level` and hands them on.
  virtual void SetEnemyStats(int level) { ApplyStats(PlainEnemyStats(enemyParameter, level)); }
  /// Whether the parameter table's row matters; a kind with fixed formulas needs none.
  virtual bool UsesParameters() const { return true; }

  std::string_view KindName() const override { return EnemyTemplate::kPlainMelee; }
};
