#pragma once
// CharacterController: the mover of a character, an upright cylinder of `radius` and
// `height` standing on its object's position (the feet). `Move` shifts the object at once,
// not at the next physics step: it slides along solid colliders whose layers meet its own
// (walls, obstacles, other movers) and stops against them; it never pushes them. Colliders
// no higher than `stepOffset` above the feet are stepped onto instead, and a downward move
// stops on what is below, so a mover standing on a floor stays on it.
//
// With `detectCollisions` off the mover is a ghost: it blocks nothing, nothing blocks it,
// and Move goes straight. Queries and trigger contacts still find it. A disabled mover (or
// one on an inactive object) is out of the world altogether and Move does nothing.

#include "platform/physics/collider.h"

class CharacterController : public Collider {
 public:
  float radius() const { return radius_; }
  /// Negative values read as 0.
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Negative values read as 0.
  void SetHeight(float height);
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float stepOffset);
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);

  /// Moves the object by `motion` (world units) now, with collision; a motion that is not
  /// finite is ignored.
  void Move(Vec3 motion);

  ColliderShape WorldShape() const override;
  bool IsSolid() const override { return detectCollisions_ && Collider::IsSolid(); }
  bool IsMover() const override { return true; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stepOffset_ = 0.3f;
  bool detectCollisions_ = true;
};
