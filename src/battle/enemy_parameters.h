#pragma once
// EnemyParameters: the table of scaling parameters of the plain melee and ranged enemy
// templates, one row per template. The enemy kinds have fixed formulas and need no row.

#include <memory>
#include <vector>

#include "catalogue/enemy_kind.h"
#include "battle/object_template.h"

struct EnemyParameterPair {
  std::shared_ptr<const ObjectTemplate> enemyTemplate;
  EnemyParameter enemyParameter;
};

class EnemyParameters {
 public:
  std::vector<EnemyParameterPair> enemyParameterPairs;

  /// The row of that very template; null with the warning "There is no enemy parameter for
  /// this enemy template" when there is none.
  const EnemyParameter* GetEnemyParameters(const std::shared_ptr<const ObjectTemplate>& enemyTemplate) const;
};
