#pragma once
// EnemyBase: what every enemy shares. It holds the enemy's four stats, its target and the
// tag of the pool it came from. Each time the pool hands it out it revives its health,
// listens for its death and registers with the level manager; when its health announces
// the death it is counted as a kill and goes back to its pool. The level manager's
// clean-up sends it back without counting.

#include <string>
#include <string_view>

#include "catalogue/enemy_kind.h"
#include "battle/pooled_object.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class GameObject;
class HealthSystem;

class EnemyBase : public Component, public IPooledObject {
 public:
  EnemyStats enemyStats;
  Ref<GameObject> target;
  /// The pool it was taken from; the pool writes it at each hand-out.
  std::string enemyTag;
  /// Raised at each hand-out from the pool, before the spawner scales and aims it.
  Event<> OnSpawn;

  void OnObjectSpawn() override;
  /// Aims the enemy, and its melee movement when it has one, at `newTarget`.
  void SetTarget(GameObject* newTarget);
  GameObject* GetTarget() const { return target.Get(); }
  void SetTag(std::string tag) { enemyTag = std::move(tag); }
  /// The death handler: counts the kill, then back to the pool.
  void ReturnPool();
  /// Back to the pool without counting a kill.
  void DirectlyReturnToPool();

  /// The name of what sets its stats: its kind, or its plain base.
  virtual std::string_view KindName() const = 0;

 protected:
  /// Takes `stats` and hands them on: maximum health first (the health is full at once),
  /// then damage, attack speed and movement speed, to the melee movement when there is one
  /// and to the enemy's own fighting parts.
  void ApplyStats(const EnemyStats& stats);
  /// Hands damage, attack speed and movement speed to the enemy's own fighting parts.
  virtual void PushFightingStats() {}

 private:
  void LeaveFight(bool counted);

  Ref<HealthSystem> watchedHealth_;
};
