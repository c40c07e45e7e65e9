#pragma once
// Collider: the base of the components that give an object a shape in the physics world.
// It is a thin proxy. While it is enabled on an active object it is registered with the
// engine's Physics, which keeps its shape, finds it in queries and reports its contacts;
// disabling it, deactivating its object or destroying either takes it out again.
//
// The world reads the object's transform (position, turn about the up axis) and layer before
// each physics step, before each frame's updates, and whenever Physics::SyncTransforms is
// called; the setters here reach it at once. Sizes are in world units: the transform's scale
// does not change them.
//
// A trigger collider blocks nothing and queries skip it; when it starts to overlap another
// collider whose layer meets its own, both objects' components get OnTriggerEnter.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_handles.h"

class Physics;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  /// The shape at the object's transform as it is now, in world space.
  virtual ColliderShape WorldShape() const = 0;
  /// Whether it blocks movers and rigid bodies (triggers do not).
  virtual bool IsSolid() const { return !isTrigger_; }
  /// Whether it moves itself (a character mover), so the static world never holds it.
  virtual bool IsMover() const { return false; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Hands a changed size or switch to the physics world.
  void Refresh();
  /// A point given relative to the object, in world space (its rotation applied, not its scale).
  Vec3 WorldPoint(Vec3 local) const;
  /// The object's facing, flattened onto the ground.
  Vec3 FlatForward() const;
  Physics& physics() const;
  ColliderId id() const { return id_; }

 private:
  friend class Physics;

  ColliderId id_;
  bool isTrigger_ = false;
};
