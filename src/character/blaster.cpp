/*
 * Shows and hides the blaster's model and launches projectiles from a template. Fire places and
 * turns the new object before starting its Projectile component, and does not check whether the
 * model is shown.
 */
#include "character/blaster.h"

#include "character/projectile.h"
#include "platform/core/game_object.h"

void Blaster::Awake() {
  Deactivate();
  if (GameObject* flash = muzzleFlash.Get()) flash->SetActive(false);
}

void Blaster::Activate() {
  if (GameObject* model = blasterModel.Get()) model->SetActive(true);
}

void Blaster::Deactivate() {
  if (GameObject* model = blasterModel.Get()) model->SetActive(false);
}

void Blaster::Fire(Vec3 direction, LayerMask enemyLayer, float speed, float damage) {
  if (!projectileTemplate) return;
  GameObject* shot = scene().Instantiate(projectileTemplate);
  const GameObject* from = firePoint.Get();
  // Without a fire point, shots start at the blaster itself.
  shot->transform().SetPosition(from ? from->transform().position() : transform().position());
  shot->transform().SetForward(direction);
  projectileObj = shot;
  if (Projectile* projectile = shot->GetComponent<Projectile>()) projectile->Fire(direction, enemyLayer, speed, damage);
  if (GameObject* flash = muzzleFlash.Get()) {
    // Switched off first, since activating an already active flash would not restart it.
    flash->SetActive(false);
    flash->SetActive(true);
  }
}
