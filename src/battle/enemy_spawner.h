#pragma once
// EnemySpawner: a spawn area of a level. Asked by the level manager, it takes an idle
// enemy from the object pool, puts it at a random point of its area on the ground, scales
// it to the asked level and aims it at the character. It refuses while the level is won
// or lost (a new spawner waits for the level to start) and when the character stands
// closer than charCheckRange.
//
// It hears the level manager's completion and failure: subscribed when it wakes and again
// each time it is enabled, each event takes one subscription off.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class GameObject;
class LevelManager;

class EnemySpawner : public Component {
 public:
  /// Raised with the enemy after every successful SpawnEnemy, once it is scaled and aimed.
  Event<GameObject*> EnemySpawnedEvent;
  /// Half-extents of the area along x and z.
  float AreaX = 0;
  float AreaZ = 0;
  Ref<LevelManager> levelManager;
  /// The target of the last successful spawn.
  Ref<GameObject> player;
  bool isLevelCompleted = true;
  bool isLevelFailed = false;
  /// The tags of the enemy pools, listed on the first frame.
  std::vector<std::string> enemyTypes;
  float charCheckRange = 12;

  /// One enemy of pool `name` scaled to `level` and aimed at `target`; false when refused.
  bool SpawnEnemy(const std::string& name, int level, GameObject* target);
  /// `count` enemies of pool `name`, neither scaled nor checked, aimed at the last target.
  void SpawnMultipleEnemy(const std::string& name, int count);
  void LevelStart();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void SetLevelCompleted();
  void SetLevelFailed();
  void Subscribe();
  Vec3 RandomPoint();
};
