#pragma once
// SteeredWalk: what the ranged enemy's two walking states, Move and Flee, share. While its
// enemy lives it walks along its facing every frame and, every 0.05 s, turns along its own
// way (toward the character or away) unless a probe that way meets an obstacle, then lets
// the ray fan steer it off what it touches.

#include "battle/death_watch.h"
#include "battle/i_state.h"
#include "battle/steering.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/layer_mask.h"

class Animator;
class CharacterController;
class GameObject;

class SteeredWalk : public IState {
 public:
  /// Seconds between steering ticks.
  static constexpr double kSteeringInterval = 0.05;

  SteeredWalk(GameObject* enemy, GameObject* player, float speed, Animator* animator, LayerMask layer);

  void Tick() override;

  /// The steering fan: targetVelocity, numberOfRays, angle and rayRange.
  RayFan fan{10, 5, 90, 3};
  /// Game time of the last steering tick.
  double startTime = 0;
  bool isEnemyDead = false;
  float speed = 0;
  Ref<GameObject> enemy;
  Ref<GameObject> player;
  Ref<Animator> animator;
  LayerMask layer = 0;
  Ref<CharacterController> enemyController;

 protected:
  /// The way this state walks, flat, from the enemy at `self` and the player at `other`.
  virtual Vec3 Way(Vec3 self, Vec3 other) const = 0;
  /// How fast it turns along its way, per second.
  virtual float TurnRate() const = 0;

  void Movement();
  void CheckEnvironment();
  /// Listens for the enemy's death and shows the walk.
  void StartWalking();
  void SetMoving(bool moving);
  double Now() const;
  float DeltaTime() const;

 private:
  void EnemyDied() { isEnemyDead = true; }

  DeathWatch deathWatch_;
};
