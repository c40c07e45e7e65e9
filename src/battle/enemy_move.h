#pragma once
// EnemyMove: how a melee enemy walks and strikes. Every frame it walks along its facing
// toward the character until it is in reach, then strikes at most once per attack delay
// and, between strikes, stands and turns to face the character. Every 0.02 s a routine
// turns it toward the character, or, when a short probe toward the character meets an
// obstacle, steers it with a fan of rays away from what it touches.
//
// It stops (standing idle, facing the world's forward axis, this component disabled) on
// its own death, the character's death and the level's completion; the pool's next
// hand-out starts it again.
//
// Its probe and fan rays look at the layers whose mask is the enemy's own layer number:
// enemies stand on layer 6, so they see exactly the obstacles (1) and the boundaries (2).
//
// Beyond the plain rules: the stop on completion and on the character's death is
// subscribed once per level manager and character, not again at every hand-out, so the
// lists do not grow as enemies are reused.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/layer_mask.h"
#include "battle/steering.h"

class Animator;
class CharacterController;
class Damageable;
class EnemyBase;
class GameObject;
class HealthSystem;
class LevelManager;

class EnemyMove : public Component {
 public:
  /// Steering ticks, in seconds of game time.
  static constexpr double kSteeringInterval = 0.02;
  /// Reach beyond the two movers' radii.
  static constexpr float kReachMargin = 0.6f;

  /// The steering fan: targetVelocity, numberOfRays, angle and rayRange.
  RayFan fan{10, 5, 90, 0.4f};
  Vec3 targetDirection;
  Ref<GameObject> target;
  float damage = 0;
  /// An attack needs more than this many seconds since the one before.
  float attackDelay = 0;
  float speed = 5;
  LayerMask ignoreLayer = 0;
  bool isAlive = true;
  /// Game time of the last attack.
  double lastTime = 0;
  /// The attack distance, worked out every frame.
  float minDistance = 0;
  /// The latest steering routine started.
  RoutineHandle move;

  void SetTarget(GameObject* newTarget) { target = newTarget; }
  /// Takes the level's current character as the target.
  void GetTarget();
  void SetDamage(float value) { damage = value; }
  void SetAttackSpeed(float value) { attackDelay = value; }
  void SetMovementSpeed(float value) { speed = value; }

  CharacterController* Controller() const { return controller_.Get(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  /// Every 0.02 s: toward the target, or around what lies between.
  Routine Move();
  void CheckEnvironment();
  void StopMovement();
  void StartMovement() { SetEnabled(true); }
  void ReleaseTarget() { target.Reset(); }
  void DamageTaken(float) { SetAnimState("damageTaken"); }
  void SetAnimState(std::string_view state);
  /// Starts the steering when the target has a health, and listens for the stops.
  void Engage();
  HealthSystem* GetTargetHealthSystem();
  CharacterController* GetTargetController();
  Damageable* GetTargetDamageable();
  LevelManager* Levels() const;

  Ref<EnemyBase> enemyBase_;
  Ref<CharacterController> controller_;
  Ref<Animator> animator_;
  Ref<HealthSystem> targetHeathSystem;
  Ref<CharacterController> targetController;
  Ref<Damageable> targetDamageable;
  // Whose stops StopMovement already listens to.
  Ref<HealthSystem> stopsOnDeathOf_;
  Ref<LevelManager> stopsOnCompletionOf_;
};
