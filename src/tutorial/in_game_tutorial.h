#pragma once
// InGameTutorial: the battle tutorial's reports. It does not steer the level; it tells
// analytics about the player's first steps in it: the first touch of the screen, and each
// death of an enemy that came out of its melee or its ranged spawner. A pooled enemy comes
// out many times, so each spawn watches exactly one death: the handler takes itself off
// when it runs.

#include "platform/core/component.h"
#include "platform/core/object.h"

class EnemySpawner;
class GameObject;

class InGameTutorial : public Component {
 public:
  Ref<EnemySpawner> meleeSpawner;
  Ref<EnemySpawner> rangedSpawner;
  /// True once the first touch has been reported.
  bool firstTouch = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// An enemy out of the melee spawner: its next death is reported as a melee kill.
  void MeleeSpawnedHandler(GameObject* enemy);
  /// An enemy out of the ranged spawner: its next death is reported as a ranged kill.
  void RangedSpawnedHandler(GameObject* enemy);
  /// Reports "melee_kill".
  void MeleeDeathHandler();
  /// Reports "ranged_kill".
  void RangedDeathHandler();

 private:
  void WatchNextDeath(GameObject* enemy, void (InGameTutorial::*report)());
  /// Sends the tutorial step and logs `line`; false when the service failed.
  bool Report(const char* step, const char* line);
};
