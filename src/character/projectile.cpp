/*
 * Carries a blaster shot from Fire to a single explosion. Awake takes the body that Fire pushes,
 * and Fire stores the damage and layer that CheckHitZone uses once OnTriggerEnter meets a
 * Damageable.
 */
#include "character/projectile.h"

#include <array>

#include "battle/damageable.h"
#include "character/camera_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace {
constexpr float kShakeDuration = 0.2f;
constexpr float kShakeMagnitude = 0.2f;
}  // namespace

void Projectile::Awake() { rBody = GetComponent<Rigidbody>(); }

void Projectile::Fire(Vec3 direction, LayerMask _enemyLayer, float speed, float _damage) {
  damage = _damage;
  enemyLayer = _enemyLayer;
  if (Rigidbody* body = rBody.Get()) {
    // VelocityChange adds to the present velocity, so clearing it first makes the result exactly
    // the asked speed.
    body->SetVelocity({});
    body->AddForce(direction.Normalized() * speed, ForceMode::VelocityChange);
  }
  Invoke(&Projectile::Destroy, kLifetime);
}

void Projectile::Destroy() { Component::Destroy(&gameObject()); }

void Projectile::OnTriggerEnter(Collider& other) {
  if (hit || !other.GetComponent<Damageable>()) return;
  hit = true;
  Component::Destroy(&gameObject());
  if (!hitEffectObj && hitEffectTemplate) hitEffectObj = scene().Instantiate(hitEffectTemplate);
  if (GameObject* effect = hitEffectObj.Get()) {
    // Switched off and on around the move, so that the effect's OnEnable runs at the new place.
    effect->SetActive(false);
    effect->transform().SetPosition(other.transform().position());
    effect->SetActive(true);
  }
  CheckHitZone();
  if (Camera* camera = Camera::Main(scene()))
    if (CameraManager* manager = camera->GetComponent<CameraManager>())
      manager->ShakeCamera(kShakeDuration, kShakeMagnitude, true);
}

void Projectile::CheckHitZone() {
  std::array<Collider*, kHitZoneSlots> found{};
  // Centred on the shot, not on what it touched; a Damageable outside enemyLayer sets off the
  // blast but takes no damage from it.
  const int count = engine().physics().OverlapSphere(transform().position(), kHitZoneRadius, found, enemyLayer);
  for (int i = 0; i < count; ++i)
    if (Damageable* target = found[i]->GetComponent<Damageable>()) target->GetDamage(damage);
}
