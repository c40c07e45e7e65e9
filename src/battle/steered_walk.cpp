/*
 * Moves an enemy in two rhythms: steering runs at intervals and only turns the transform, while
 * the step forward runs on each tick along whatever facing the last steering left. The derived
 * state supplies the direction and turn rate, and the death watch sets the flag that stops both.
 */
#include "battle/steered_walk.h"

#include "battle/health_system.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

SteeredWalk::SteeredWalk(GameObject* enemy, GameObject* player, float speed, Animator* animator, LayerMask layer)
    : speed(speed),
      enemy(enemy),
      player(player),
      animator(animator),
      layer(layer),
      enemyController(enemy ? enemy->GetComponent<CharacterController>() : nullptr) {}

double SteeredWalk::Now() const { return enemy ? enemy->engine().time().time : 0; }

float SteeredWalk::DeltaTime() const { return enemy ? enemy->engine().time().deltaTime : 0; }

void SteeredWalk::StartWalking() {
  if (GameObject* self = enemy.Get()) deathWatch_.Watch(self->GetComponent<HealthSystem>(), [this] { EnemyDied(); });
  SetMoving(true);
}

void SteeredWalk::SetMoving(bool moving) {
  if (Animator* a = animator.Get()) a->SetBool("isMoving", moving);
}

void SteeredWalk::Tick() {
  GameObject* self = enemy.Get();
  // Movement dereferences enemy and player unchecked, so this test must come before it.
  if (Now() - startTime > kSteeringInterval && !isEnemyDead && self && player) {
    startTime = Now();
    Movement();
  }
  // A missing player ends only the steering; the enemy keeps walking along its last facing.
  if (!self || isEnemyDead) return;
  if (CharacterController* mover = enemyController.Get())
    mover->Move(self->transform().forward() * speed * DeltaTime());
}

void SteeredWalk::Movement() {
  Transform& self = enemy->transform();
  const Vec3 way = Way(self.position(), player->transform().position());
  // With a rayRange of 3 the probe reaches 7.5. When it hits, this turn is skipped and the fan
  // alone steers.
  if (!enemy->engine().physics().Raycast(self.position(), way, 2.5f * fan.rayRange, layer))
    TurnToward(self, way, TurnRate(), DeltaTime());
  CheckEnvironment();
}

void SteeredWalk::CheckEnvironment() { fan.Steer(enemy->engine().physics(), enemy->transform(), layer, DeltaTime()); }
