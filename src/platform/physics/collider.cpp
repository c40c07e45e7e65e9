/*
 * Ties a component's enabled time to its registration in the physics world through id_, which
 * Refresh checks before passing a change on.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

Physics& Collider::physics() const { return engine().physics(); }

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Refresh();
}

void Collider::OnEnable() { id_ = physics().Register(*this); }

void Collider::OnDisable() {
  physics().Unregister(id_);
  id_ = {};
}

void Collider::Refresh() {
  if (id_) physics().Refresh(id_);
}

Vec3 Collider::WorldPoint(Vec3 local) const {
  const Transform& t = transform();
  return local == Vec3{} ? t.position() : t.position() + t.rotation().Rotate(local);
}

Vec3 Collider::FlatForward() const {
  const Vec3 f = transform().forward();
  // Not unit length when the object is tilted; ColliderShape::Box normalises it.
  return {f.x, 0, f.z};
}
