#pragma once
// EnemyResourceDrop: the crystal an enemy may leave where it dies. At each death it drops
// one with `dropChance`; the pick-up lies free in the world, worth 5 crystals, and adds
// them to the level manager's count once the character has collected it.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

class GameObject;
class LevelManager;

class EnemyResourceDrop : public Component {
 public:
  static constexpr int kCrystalAmount = 5;

  /// The pick-up; it carries a CollectableBase.
  Prefab resourceTemplate;
  /// The chance, from 0 to 1, of a drop at each death.
  float dropChance = 0;

  /// The last pick-up dropped.
  Ref<GameObject> resource;
  Ref<LevelManager> levelManager;

  /// Leaves a pick-up at the enemy's place.
  void ResourceDrop();

  void Awake() override;

 private:
  void DropByChance();
};
