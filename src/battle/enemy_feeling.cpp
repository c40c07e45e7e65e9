/*
 * Ties an enemy's health and damage events to effects. Awake caches the movement parts and
 * subscribes once to both events, so a pooled enemy keeps its handlers across reuse. Death leads
 * through StartHaptic to StartDeathParticle, while KnockBack runs apart from the events, when a
 * caller starts it.
 */
#include "battle/enemy_feeling.h"

#include "battle/damageable.h"
#include "battle/enemy_death_particle.h"
#include "battle/health_system.h"
#include "battle/main_char_base.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/world_burst.h"

void EnemyFeeling::Awake() {
  controller = GetComponent<CharacterController>();
  rb = GetComponent<Rigidbody>();
  if (auto* health = GetComponent<HealthSystem>()) {
    healthSystem = health;
    health->OnDeath.Add(this, &EnemyFeeling::StartHaptic);
  }
  if (auto* damageable = GetComponent<Damageable>())
    damageable->OnGetDamage.Add(this, &EnemyFeeling::DamageFeedback);
}

void EnemyFeeling::OnEnable() {
  // A knock-back cut short by the pool must not leave a reused enemy to physics.
  if (CharacterController* mover = controller.Get()) mover->SetDetectCollisions(true);
  if (Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
}

Routine EnemyFeeling::KnockBack(Vec3 direction) {
  if (CharacterController* mover = controller.Get()) mover->SetDetectCollisions(false);
  if (Rigidbody* body = rb.Get()) {
    // Must come before the push, because a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    body->AddForce(direction, ForceMode::Impulse);
  }
  co_await WaitSeconds(knockbackControllerOffTime);
  // Both references are checked again, as either part may be gone after the wait.
  if (CharacterController* mover = controller.Get()) mover->SetDetectCollisions(true);
  if (Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
}

void EnemyFeeling::DamageFeedback(float) {
  if (FeedbackPlayer* effect = damageParticleSystem.Get()) effect->Play();
}

void EnemyFeeling::StartHaptic() {
  if (FeedbackPlayer* haptic = hapticFeedback.Get()) haptic->Play();
  StartDeathParticle();
}

void EnemyFeeling::StartDeathParticle() {
  // Searches the scene only when no live character is cached.
  if (!mainChar) mainChar = scene().FindObjectOfType<MainCharBase>();
  MainCharBase* character = mainChar.Get();
  if (!character || !deathParticleTemplate) return;
  const Vec3 at = transform().position();
  // At exactly 20 units nothing is left.
  if (Vec3::Distance(at, character->transform().position()) >= kDeathEffectRange) return;
  GameObject* effect = scene().Instantiate(deathParticleTemplate);
  // With the enemy at y 0 and a controllerHeight of 2, the effect appears at y 1.
  effect->transform().SetPosition({at.x, at.y + 0.5f * controllerHeight, at.z});
  effect->transform().SetRotation(Quat::Identity());
  deathParticle = effect;
  if (auto* particle = effect->GetComponent<EnemyDeathParticle>()) particle->color = skinColor;
  if (auto* burst = effect->GetComponent<WorldBurst>()) burst->color = skinColor;
}
