/*
 * Splits melee movement between two loops: Update walks, strikes and picks the animation, while
 * the Move routine steers, so the heading it sets decides where the next step goes. Awake
 * subscribes to the enemy's own events; Engage picks the target, starts the routine and subscribes
 * to the stops of the target and the level. StopMovement ends all this and disables the component,
 * and the enemy's OnSpawn enables it again, which leads back through OnEnable to Engage.
 */
#include "battle/enemy_move.h"

#include <algorithm>

#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace {
// Fetched again whenever the cache is empty or the target is not its object any more: a
// new character is made at every level load.
template <class T>
T* Cached(Ref<T>& cache, GameObject* target) {
  T* found = cache.Get();
  if (found && &found->gameObject() == target) return found;
  // A null target clears the cache, and a target without the component is searched again at each
  // call.
  found = target ? target->GetComponent<T>() : nullptr;
  cache = found;
  return found;
}
}  // namespace

void EnemyMove::Awake() {
  enemyBase_ = GetComponent<EnemyBase>();
  controller_ = GetComponent<CharacterController>();
  animator_ = GetComponent<Animator>();
  if (auto* health = GetComponent<HealthSystem>()) health->OnDeath.Add(this, &EnemyMove::StopMovement);
  if (EnemyBase* base = enemyBase_.Get()) base->OnSpawn.Add(this, &EnemyMove::StartMovement);
  if (auto* damageable = GetComponent<Damageable>()) damageable->OnGetDamage.Add(this, &EnemyMove::DamageTaken);
  if (LevelManager* levels = Levels()) levels->OnLevelCompleted.Add(this, &EnemyMove::ReleaseTarget);
  // The layer number read as a mask: layer 6 sees layers 1 and 2.
  ignoreLayer = static_cast<LayerMask>(gameObject().layer);
}

void EnemyMove::OnEnable() {
  // Set before Engage, because Move's loop ends at once when isAlive is false.
  isAlive = true;
  if (CharacterController* mover = controller_.Get()) mover->SetDetectCollisions(true);
  Engage();
}

void EnemyMove::Start() { Engage(); }

void EnemyMove::Engage() {
  GetTarget();
  if (HealthSystem* health = GetTargetHealthSystem()) {
    if (stopsOnDeathOf_ != health) {
      health->OnDeath.Add(this, &EnemyMove::StopMovement);
      stopsOnDeathOf_ = health;
    }
    move = StartRoutine(Move());
  }
  if (LevelManager* levels = Levels(); levels && stopsOnCompletionOf_ != levels) {
    levels->OnLevelCompleted.Add(this, &EnemyMove::StopMovement);
    stopsOnCompletionOf_ = levels;
  }
}

void EnemyMove::GetTarget() {
  LevelManager* levels = Levels();
  target = levels ? levels->GetMainChar() : nullptr;
}

LevelManager* EnemyMove::Levels() const {
  ManagerProvider* provider = ManagerProvider::Instance();
  return provider ? provider->GetLevelManager() : nullptr;
}

void EnemyMove::Update() {
  GameObject* chased = target.Get();
  EnemyBase* base = enemyBase_.Get();
  if (!chased) {
    // Falls back on the target stored in the enemy's base; chasing resumes next frame at the
    // earliest.
    target = base ? base->target : Ref<GameObject>();
    return;
  }
  HealthSystem* health = GetTargetHealthSystem();
  // A disabled health counts as a target out of the fight, so the enemy stops even without a death
  // event.
  if (health && !health->enabled()) {
    target = base ? base->target : Ref<GameObject>();
    StopMovement();
    return;
  }
  Transform& self = transform();
  const Vec3 position = self.position();
  const Vec3 targetPosition = chased->transform().position();
  targetDirection = FlatDirection(position, targetPosition);
  const float dist = Vec3::Distance(targetPosition, position);
  CharacterController* mover = controller_.Get();
  const CharacterController* targetMover = GetTargetController();
  // For example, radii of 0.5 and 0.4 give a reach of 0.5 + 0.4 + 0.6 = 1.5; a missing mover
  // counts as 0.
  minDistance = (targetMover ? targetMover->radius() : 0) + (mover ? mover->radius() : 0) + kReachMargin;
  const float deltaTime = static_cast<float>(engine().time().deltaTime);

  // Collisions are off during a knock-back, which keeps the enemy from walking against the push.
  if (isAlive && dist > minDistance && mover && mover->detectCollisions()) {
    SetAnimState("run");
    mover->Move(self.forward() * deltaTime * speed);
    return;
  }
  // Also ends the frame for an enemy out of reach that could not walk, and at exactly minDistance.
  if (!(dist < minDistance)) return;
  const double now = engine().time().time;
  // The comparison is strict: with a delay of 1 and a strike at 10.0, a frame at 11.0 still waits.
  if (now - lastTime > attackDelay) {
    SetAnimState("attack");
    if (Damageable* damageable = GetTargetDamageable()) damageable->GetDamage(damage);
    lastTime = now;
    return;
  }
  SetAnimState("idle");
  // Once stopped the handle has nothing more to stop; dropping it spares the scheduler.
  if (move) {
    StopRoutine(move);
    move = {};
  }
  // Update does the turning here, since the steering routine has been stopped.
  TurnToward(self, targetDirection, 10, deltaTime);
}

Routine EnemyMove::Move() {
  while (isAlive && target) {
    Transform& self = transform();
    targetDirection = FlatDirection(self.position(), target->transform().position());
    const float deltaTime = static_cast<float>(engine().time().deltaTime);
    // With the default fan the probe is 2.5 * 0.4 = 1 unit long.
    if (engine().physics().Raycast(self.position(), targetDirection, 2.5f * fan.rayRange, ignoreLayer))
      CheckEnvironment();
    else
      TurnToward(self, targetDirection, 10, deltaTime);
    co_await WaitSeconds(kSteeringInterval);
  }
}

void EnemyMove::CheckEnvironment() {
  fan.Steer(engine().physics(), transform(), ignoreLayer, static_cast<float>(engine().time().deltaTime));
}

void EnemyMove::StopMovement() {
  if (move) {
    StopRoutine(move);
    move = {};
  }
  SetAnimState("idle");
  isAlive = false;
  transform().SetRotation(Quat::Identity());
  // With isAlive false alone, Update could still strike a target in reach.
  SetEnabled(false);
}

void EnemyMove::SetAnimState(std::string_view state) {
  Animator* animator = animator_.Get();
  if (!animator) return;
  if (state == "idle") {
    animator->SetBool("isMoving", false);
  } else if (state == "run") {
    animator->SetBool("isMoving", true);
  } else if (state == "attack") {
    // The strike also ends the walk state, as the frame that strikes does not move.
    animator->SetBool("isMoving", false);
    animator->SetTrigger("attack");
  } else if (state == "damageTaken") {
    animator->SetTrigger("damageTaken");
  }
}

HealthSystem* EnemyMove::GetTargetHealthSystem() { return Cached(targetHeathSystem, target.Get()); }

CharacterController* EnemyMove::GetTargetController() { return Cached(targetController, target.Get()); }

Damageable* EnemyMove::GetTargetDamageable() { return Cached(targetDamageable, target.Get()); }
