#pragma once
// Blaster: the character's ranged weapon. Each shot is a new projectile from the template,
// started at the fire point and flying along the given direction; the muzzle flash restarts.
// The model shows only while the blaster is out.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/layer_mask.h"

class Blaster : public Component {
 public:
  // Editor wiring.
  Ref<GameObject> blasterModel;
  Prefab projectileTemplate;
  Ref<GameObject> muzzleFlash;
  /// Where shots start.
  Ref<GameObject> firePoint;

  void Activate();
  void Deactivate();
  /// Fires one projectile along `direction` that hurts what is on `enemyLayer`.
  void Fire(Vec3 direction, LayerMask enemyLayer, float speed, float damage);
  /// The last projectile fired.
  GameObject* ProjectileObj() const { return projectileObj.Get(); }

  void Awake() override;

 private:
  Ref<GameObject> projectileObj;
};
