/*
 * Finds a template's row by comparing pointers, not contents; the returned pointer aims into the
 * vector, so changing the table can invalidate it.
 */
#include "battle/enemy_parameters.h"

#include "platform/core/log.h"

const EnemyParameter* EnemyParameters::GetEnemyParameters(const std::shared_ptr<const ObjectTemplate>& enemyTemplate) const {
  for (const EnemyParameterPair& pair : enemyParameterPairs)
    if (pair.enemyTemplate && pair.enemyTemplate == enemyTemplate) return &pair.enemyParameter;
  Log::Warning("There is no enemy parameter for this enemy template");
  return nullptr;
}
