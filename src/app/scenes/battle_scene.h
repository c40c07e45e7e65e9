#pragma once
// The battle part of the main scene: the service locator, the object pool and the level
// manager on one object, the enemy templates of enemies.json with their pools and their
// parameter table, and every level of levels.json with its spawners (and its tutorial, when
// it has one), its character spawn point, its obstacles and its boundary walls, all at the
// origin, and the enemies' shots with their pool. Enemies walk and fight with the animation
// graphs given. The level manager's first frame builds the current level. The character template is the character's own part to set; without one
// the levels run with no character.

#include <memory>
#include <vector>

#include "content/game_content.h"
#include "platform/core/scene.h"
#include "platform/ui/color.h"

class Level;
class LevelManager;
class ManagerProvider;
class ObjectPooler;

struct BattleSceneObjects {
  GameObject* root = nullptr;
  ManagerProvider* provider = nullptr;
  ObjectPooler* pooler = nullptr;
  LevelManager* levelManager = nullptr;
  std::vector<Level*> levels;
};

/// A health bar floating over a character, filled with `fill`: the back, the lingering trail,
/// the front fill.
Prefab HealthBarTemplate(Color fill);

/// Builds the battle into `scene` from `battle`, animating the enemies with `animations`'
/// "meleeEnemy" and "rangedEnemy" graphs when it has them. It also sets the engine's
/// physics layers to the battle's.
BattleSceneObjects BuildBattleScene(Scene& scene, const BattleContent& battle, const AnimatorGraphs& animations = {});
