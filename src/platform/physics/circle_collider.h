#pragma once
// CircleCollider: an upright cylinder, a circle of `radius` on the ground standing `height`
// tall, its middle at `center` (relative to the object, turning with it).

#include "platform/physics/collider.h"

class CircleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  float radius() const { return radius_; }
  /// Negative values read as 0.
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Negative values read as 0.
  void SetHeight(float height);

  ColliderShape WorldShape() const override;

 private:
  Vec3 center_;
  float radius_ = 0.5f;
  float height_ = 1.0f;
};
