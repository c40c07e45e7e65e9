#pragma once
// EnemyProjectileBase: a ranged enemy's shot, a pooled trigger with a rigid body. It flies
// straight until it touches something: the character takes its damage, scenery stops it,
// and it passes through enemies and other enemy shots. Either way it goes back to the
// "Projectile" pool, as it does when the level is completed or played again after a loss.
//
// Beyond the plain rules: a shot cleared at a level's end goes back to the pool's ready
// queue (not just out of sight) and keeps listening for later level ends, so the pool
// does not lose its shots level after level.

#include <string>

#include "catalogue/enemy_template.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

class Rigidbody;

class EnemyProjectileBase : public Component {
 public:
  static constexpr const char* kPoolTag = EnemyTemplate::kProjectilePoolTag;

  Ref<Rigidbody> rBody;
  float damage = 0;
  float speed = 0;
  /// Kept for whoever gives one; the enemies' shots have none.
  Prefab explosionEffect;
  Vec3 direction;

  /// Places the shot at `position`, aimed along `targetDirection`.
  void SetupProjectile(Vec3 position, Vec3 targetDirection, float newSpeed, float newDamage, Prefab effect);
  /// Sends it off along its direction at its speed.
  void Shot();

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  /// Level end: the shot leaves the arena.
  void DestroyObject();
  /// Stops and goes back to the pool.
  void Land();
};
