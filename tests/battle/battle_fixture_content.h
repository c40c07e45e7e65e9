/*
 * Builds enemy templates, waves and levels as content records, which a battle test puts into its
 * fixture's content before the battle is built.
 */
#pragma once
// Content records for battle tests: enemy templates and levels written in code.

#include <string>
#include <vector>

#include "content/game_content.h"

namespace battle_test {

inline EnemyTemplate Template(const std::string& name, const std::string& kind, int poolSize = 5) {
  EnemyTemplate t;
  t.name = name;
  t.kind = kind;
  const EnemyKind* known = FindEnemyKind(kind);
  // A known kind brings its own base. Of the others, only kPlainRange gives Range and the rest
  // fall to Melee.
  t.base = known ? known->base : kind == EnemyTemplate::kPlainRange ? EnemyBaseKind::Range : EnemyBaseKind::Melee;
  t.emoji = "🦠";
  t.height = 1.6f;
  t.deadDelay = 0.4f;
  t.poolSize = poolSize;
  return t;
}

inline EnemyWaveContent Wave(int quantity, std::vector<EnemyUnitContent> units) { return {quantity, std::move(units)}; }

inline LevelContent OneLevel(int killTarget, std::vector<EnemyWaveContent> waves, int spawners = 1) {
  LevelContent level;
  level.maxEnemyCount = killTarget;
  level.enemyPools = std::move(waves);
  // All spawners share one position, so adding more does not spread the enemies out.
  for (int i = 0; i < spawners; ++i) level.spawners.push_back({{0, 0, 15}, 0, 0, 12});
  return level;
}

}  // namespace battle_test
