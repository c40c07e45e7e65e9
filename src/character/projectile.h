#pragma once
// Projectile: a blaster shot. It flies at a constant velocity and removes itself after 10 s.
// When it touches something that can take damage it explodes: every enemy within 3 units of
// it takes the shot's damage, the hit effect plays there and the camera shakes. Whatever
// cannot take damage it passes through.
//
// Beyond the plain rules: a shot explodes once, even when it touches two enemies in the
// same physics step.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/layer_mask.h"

class Rigidbody;

class Projectile : public Component {
 public:
  static constexpr float kLifetime = 10;
  static constexpr float kHitZoneRadius = 3;
  static constexpr int kHitZoneSlots = 20;

  Prefab hitEffectTemplate;

  /// Starts the flight along `direction` at `speed`; hurts what is on `_enemyLayer` by `_damage`.
  void Fire(Vec3 direction, LayerMask _enemyLayer, float speed, float _damage);
  /// Removes the shot.
  void Destroy();
  GameObject* HitEffect() const { return hitEffectObj.Get(); }

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void CheckHitZone();

  Ref<Rigidbody> rBody;
  Ref<GameObject> hitEffectObj;
  LayerMask enemyLayer = 0;
  float damage = 0;
  bool hit = false;
};
