#pragma once
// RangeEnemy: the base of the enemies that shoot. A plain RangeEnemy is scaled by its
// template's row of the enemy parameter table; each ranged kind fixes its own formulas
// instead (EnemyOfKind). Its attack speed is a rate of fire.
//
// It fights with a state machine of three states: Move (approach the character), Flee
// (back away when the character is closer than fleeRange) and RangeAttack (stand and shoot
// while the character is within attackRange and in sight). The machine and its states are
// built afresh each time the enemy is enabled and once more on its first frame. Its
// health bar, with the attack bar under it, shows only while the character is within
// 1.5 × attackRange.
//
// The states' walking rays look at the layers whose mask is the enemy's own layer number
// (layer 6: obstacles and boundaries); the sight ray looks at every layer.
//
// Beyond the plain rules: each scaling also reaches the states already built, so a reused
// enemy fights with the stats of its new spawn rather than its last one.

#include <memory>
#include <string_view>

#include "battle/enemy_base.h"
#include "battle/flee.h"
#include "battle/move.h"
#include "battle/range_attack.h"
#include "battle/state_machine.h"
#include "catalogue/enemy_kind.h"
#include "catalogue/enemy_template.h"
#include "platform/core/scene.h"
#include "platform/physics/layer_mask.h"

class Animator;
class CharacterController;
class HealthSystem;

class RangeEnemy : public EnemyBase {
 public:
  /// The scaling parameters; editor values until SetEnemyParameters replaces them.
  EnemyParameter enemyParameter;

  // Editor wiring.
  Ref<GameObject> firePoint;
  Ref<GameObject> attackBarPoint;
  /// The attack charge bar, with a FillBar among its children.
  Prefab attackBarTemplate;
  float fleeRange = 4;
  float attackRange = 9;
  float projectileSpeed = 5;

  /// Bar charge per 0.1 s tick, in tenths of the bar.
  float attackSpeed = 1;
  float speed = 0;
  float damage = 2;

  Ref<GameObject> player;
  /// Distance to the character at the last sight test.
  float dist = 0;
  Ref<GameObject> attackBar;
  LayerMask layer = 0;

  void SetEnemyParameters(const EnemyParameter& parameter) { enemyParameter = parameter; }
  /// Computes the stats at `level` and hands them on.
  virtual void SetEnemyStats(int level) { ApplyStats(PlainEnemyStats(enemyParameter, level)); }
  /// Whether the parameter table's row matters; a kind with fixed formulas needs none.
  virtual bool UsesParameters() const { return true; }
  std::string_view KindName() const override { return EnemyTemplate::kPlainRange; }

  using EnemyBase::SetTarget;
  /// Takes the enemy's target as the player, or else the level's current character.
  void SetTarget();
  /// Fires at once when attacking.
  void Shot();
  void SetDamage(float value) { damage = value; }
  void SetAttackSpeed(float value) { attackSpeed = value; }
  void SetMovementSpeed(float value) { speed = value; }

  StateMachine* GetStateMachine() const { return _stateMachine.get(); }
  Move* MoveState() const { return move.get(); }
  Flee* FleeState() const { return flee.get(); }
  RangeAttack* AttackState() const { return attack.get(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 protected:
  void PushFightingStats() override;

 private:
  void SetUp();
  void SetAttackBar();
  /// Whether the first thing on the flat line to the player is the player.
  bool CheckTarget();
  float Distance() const;
  HealthSystem* GetHealthSystem();

  bool TargetClose();
  bool TargetInSight();
  bool TargetNotInSight();
  bool TargetFarWithoutSight();
  bool TargetFarWithSight();

  // The states first, so the machine that points at them goes before them.
  std::unique_ptr<Flee> flee;
  std::unique_ptr<Move> move;
  std::unique_ptr<RangeAttack> attack;
  std::unique_ptr<StateMachine> _stateMachine;
  IState* _currentState = nullptr;
  Ref<CharacterController> controller;
  Ref<Animator> animator;
  Ref<HealthSystem> healthSystem;
};
