#pragma once
// A battle built in code through the battle scene part: enemy templates and levels given
// as content records, the stand-in character as the character template, run for one
// frame so that the first level is loaded.
//
// Levels made by OneLevel stand the character at the origin with one spawner 15 units
// ahead whose area is a point, so every enemy appears at (0, 0, 15).

#include <string>
#include <vector>

#include "app/scenes/battle_scene.h"
#include "battle/battle_fixture_content.h"
#include "battle/damageable.h"
#include "battle/enemy_spawner.h"
#include "battle/enemy_base.h"
#include "battle/health_system.h"
#include "battle/level.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/object_pooler.h"
#include "battle/stand_in_character.h"
#include "harness.h"
#include "platform/core/log.h"

namespace battle_test {

inline constexpr int kSceneIndex = 6;

struct BattleFixture : Harness {
  LogCapture log;
  BattleContent content;
  /// The enemies' animation graphs; none unless a test gives them.
  AnimatorGraphs animations;
  BattleSceneObjects made;
  bool withCharacter = true;
  bool withStats = true;
  std::vector<std::string> buildWarnings;
  /// What the merge side would hand over.
  CharacterStats stats{kStandInHealth, 5, 6, 10, 5, 1};

  /// Builds the battle from `content` and runs its first frame.
  void Build() {
    engine.scenes().Register(kSceneIndex, "Battle", [this](Scene& scene) {
      made = BuildBattleScene(scene, content, animations);
      if (withCharacter) made.levelManager->mainCharTemplate = StandInCharacterTemplate();
      if (withStats) made.levelManager->charStats = std::make_shared<CharacterStats>(stats);
    });
    engine.scenes().LoadNow(kSceneIndex);
    Step();
    // The stand-in has no bar to show; tests of the start read what it said here.
    buildWarnings = log.Warnings();
    log.Clear();
  }

  LevelManager& levels() { return *made.levelManager; }
  ObjectPooler& pooler() { return *made.pooler; }
  Level& level(int index = 0) { return *made.levels.at(index); }
  GameObject* character() { return levels().GetMainChar(); }
  StandInCharacter* standIn() { return character() ? character()->GetComponent<StandInCharacter>() : nullptr; }
  EnemySpawner& spawner(int levelIndex = 0, int index = 0) { return *level(levelIndex).spawners.at(index).Get(); }
  int Idle(const std::string& tag) { return static_cast<int>(pooler().GetPool(tag)->size()); }

  /// Every enemy out of its pool takes `amount`.
  void HitEveryEnemy(float amount) {
    const std::vector<EnemyBase*> out = levels().GetEnemyList();
    for (EnemyBase* enemy : out) enemy->GetComponent<Damageable>()->GetDamage(amount);
  }
};

}  // namespace battle_test
