/*
 * Carries a pooled shot through its flight: SetupProjectile stores the numbers, Shot turns them
 * into motion, and a touch or a level end leads to Land, which stops it and hands it back. Shot
 * reads the stored direction and speed, so SetupProjectile has to run first.
 */
#include "battle/enemy_projectile_base.h"

#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/level_manager.h"
#include "battle/main_char_base.h"
#include "battle/manager_provider.h"
#include "battle/object_pooler.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void EnemyProjectileBase::Awake() {
  rBody = GetComponent<Rigidbody>();
  ManagerProvider* provider = ManagerProvider::Instance();
  if (LevelManager* levels = provider ? provider->GetLevelManager() : nullptr) {
    levels->OnLevelCompleted.Add(this, &EnemyProjectileBase::DestroyObject);
    levels->OnLevelFailed.Add(this, &EnemyProjectileBase::DestroyObject);
  }
}

void EnemyProjectileBase::SetupProjectile(Vec3 position, Vec3 targetDirection, float newSpeed, float newDamage,
                                          Prefab effect) {
  damage = newDamage;
  transform().SetPosition(position);
  explosionEffect = std::move(effect);
  direction = targetDirection;
  speed = newSpeed;
}

void EnemyProjectileBase::Shot() {
  // The direction is normalised, so the target's distance does not change the speed: (0, 0, 5) at
  // speed 10 adds (0, 0, 10). VelocityChange leaves the body's mass out of it.
  if (Rigidbody* body = rBody.Get()) body->AddForce(direction.Normalized() * speed, ForceMode::VelocityChange);
  const Vec3 up = transform().forward();
  if (auto look = Quat::LookRotation(direction, up)) transform().SetRotation(*look);
}

void EnemyProjectileBase::OnTriggerEnter(Collider& other) {
  GameObject& hit = other.gameObject();
  if (hit.GetComponent<MainCharBase>()) {
    Land();
    if (auto* damageable = hit.GetComponent<Damageable>()) damageable->GetDamage(damage);
  } else if (!hit.GetComponent<EnemyProjectileBase>() && !hit.GetComponent<EnemyBase>()) {
    Land();
  }
}

void EnemyProjectileBase::Land() {
  // Shot adds to the velocity the body already has, so what is left of this flight would bend the
  // next one.
  if (Rigidbody* body = rBody.Get()) body->SetVelocity({});
  gameObject().SetActive(false);
  if (ObjectPooler* pooler = ObjectPooler::Instance()) pooler->ReturnToPool(&gameObject(), kPoolTag);
}

void EnemyProjectileBase::DestroyObject() { Land(); }
