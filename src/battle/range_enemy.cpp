/*
 * Runs a state machine over three states: walking closer, attacking and fleeing. SetUp finds the
 * character, makes the attack bar and builds the states, Update ticks the machine and shows or
 * hides the health bar, and the Target... conditions at the end choose the state from distance and
 * line of sight. The states keep their own copies of speed and damage, so changed stats must go
 * through PushFightingStats.
 */
#include "battle/range_enemy.h"

#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/ray_hit.h"

void RangeEnemy::Awake() {
  controller = GetComponent<CharacterController>();
  animator = GetComponent<Animator>();
  // The layer number read as a mask: layer 6 sees layers 1 and 2.
  layer = static_cast<LayerMask>(gameObject().layer);
}

// Runs on every enabling, so a copy reused from the pool starts out walking, with new states and
// the current character.
void RangeEnemy::OnEnable() { SetUp(); }

void RangeEnemy::Start() { SetUp(); }

void RangeEnemy::SetUp() {
  // The old machine is replaced first, as it was given plain pointers to the states that are
  // replaced below.
  _stateMachine = std::make_unique<StateMachine>();
  // The character and the bar must be settled before the states are built, since their
  // constructors take both.
  SetTarget();
  SetAttackBar();
  GameObject* self = &gameObject();
  flee = std::make_unique<Flee>(self, player.Get(), speed, animator.Get(), layer);
  move = std::make_unique<Move>(self, player.Get(), speed, animator.Get(), layer);
  attack = std::make_unique<RangeAttack>(self, player.Get(), projectileSpeed, damage, attackBar.Get(),
                                         firePoint.Get(), animator.Get(), attackSpeed);
  StateMachine& machine = *_stateMachine;
  // With fleeRange 3 and attackRange 8, a visible character at distance 5 is attacked and one at 2
  // is fled from. The comparisons are strict: at exactly 3 Flee is not left, and at exactly 8 an
  // attack neither starts nor, while the view is clear, ends.
  machine.AddTransition(move.get(), flee.get(), [this] { return TargetClose(); });
  machine.AddTransition(move.get(), attack.get(), [this] { return TargetInSight(); });
  machine.AddTransition(attack.get(), move.get(), [this] { return TargetNotInSight(); });
  machine.AddTransition(attack.get(), flee.get(), [this] { return TargetClose(); });
  machine.AddTransition(flee.get(), move.get(), [this] { return TargetFarWithoutSight(); });
  machine.AddTransition(flee.get(), attack.get(), [this] { return TargetFarWithSight(); });
  machine.SetState(move.get());
}

void RangeEnemy::SetTarget() {
  // A target set on the enemy wins over the level manager's character.
  if (target) {
    player = target;
    return;
  }
  ManagerProvider* provider = ManagerProvider::Instance();
  LevelManager* levels = provider ? provider->GetLevelManager() : nullptr;
  player = levels ? levels->GetMainChar() : nullptr;
}

void RangeEnemy::SetAttackBar() {
  // SetUp runs repeatedly, so an existing bar is kept and no second one is made.
  if (!attackBarTemplate || attackBar) return;
  const Vec3 at = attackBarPoint ? attackBarPoint->transform().position() : transform().position();
  GameObject* bar = scene().Instantiate(attackBarTemplate, nullptr);
  if (!bar) return;
  bar->transform().SetPosition(at);
  bar->transform().SetRotation(Quat::Identity());
  attackBar = bar;
  if (HealthSystem* health = GetHealthSystem()) {
    if (GameObject* healthBar = health->GetHealthBar()) bar->transform().SetParent(&healthBar->transform());
    health->DisableHealthBar();
  }
}

void RangeEnemy::Update() {
  if (_stateMachine) _stateMachine->Tick();
  HealthSystem* health = GetHealthSystem();
  if (!health) return;
  // The health bar shows from further away than the attack reaches: with attackRange 8, below
  // distance 12.
  if (player && Distance() < 1.5f * attackRange && gameObject().activeInHierarchy())
    health->EnableHealthBar();
  else
    health->DisableHealthBar();
}

void RangeEnemy::Shot() {
  // Fires only while attacking, whatever the bar's charge.
  _currentState = _stateMachine ? _stateMachine->GetCurrentState() : nullptr;
  if (_currentState && _currentState == attack.get())
    attack->Shoot(firePoint ? firePoint->transform().position() : transform().position());
}

void RangeEnemy::PushFightingStats() {
  damage = enemyStats.damage;
  attackSpeed = enemyStats.attackSpeed;
  speed = enemyStats.movementSpeed;
  // The states do not exist before the first SetUp; their constructors then take the values stored
  // above.
  if (move) move->speed = speed;
  if (flee) flee->speed = speed;
  if (attack) {
    attack->damage = damage;
    attack->attackSpeed = attackSpeed;
  }
}

float RangeEnemy::Distance() const {
  GameObject* other = player.Get();
  // 0 also stands for no character, so the conditions test the player before they trust the
  // distance.
  return other ? Vec3::Distance(transform().position(), other->transform().position()) : 0;
}

bool RangeEnemy::CheckTarget() {
  dist = Distance();
  GameObject* other = player.Get();
  if (!other) return false;
  const Vec3 position = transform().position();
  const float height = controller ? controller->height() : 0;
  // The ray starts half the controller's height above the enemy's position: 1 unit up for a height
  // of 2.
  const Vec3 eye{position.x, position.y + 0.5f * height, position.z};
  const Vec3 way = FlatDirection(position, other->transform().position());
  if (way.LengthSquared() == 0) return false;
  RayHit hit;
  if (!engine().physics().Raycast(eye, way, hit, dist)) return false;
  // Only a hit on the character's own object counts as sight; an obstacle struck first, or a
  // collider on a child object, does not.
  return hit.collider && &hit.collider->gameObject() == other;
}

HealthSystem* RangeEnemy::GetHealthSystem() {
  if (!healthSystem) healthSystem = GetComponent<HealthSystem>();
  return healthSystem.Get();
}

// A missing character counts as close, which leads to Flee; both ways out of Flee need a
// character, so the enemy stays there until it has one.
bool RangeEnemy::TargetClose() { return !player || Distance() < fleeRange; }

bool RangeEnemy::TargetInSight() { return player && CheckTarget() && Distance() < attackRange; }

bool RangeEnemy::TargetNotInSight() {
  // Without a character, TargetClose is the condition that ends the attack.
  if (!player) return false;
  return !CheckTarget() || Distance() > attackRange;
}

bool RangeEnemy::TargetFarWithoutSight() { return player && !CheckTarget() && Distance() > fleeRange; }

bool RangeEnemy::TargetFarWithSight() { return player && CheckTarget() && Distance() > fleeRange; }
