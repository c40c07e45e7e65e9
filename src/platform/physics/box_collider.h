#pragma once
// BoxCollider: a box standing upright, `size` wide (x, along the object's right), tall (y)
// and deep (z, along its forward), its middle at `center` relative to the object. It turns
// with the object about the up axis; a tilt is not followed.

#include "platform/physics/collider.h"

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  Vec3 size() const { return size_; }
  /// Negative sizes read as 0.
  void SetSize(Vec3 size);

  ColliderShape WorldShape() const override;

 private:
  Vec3 center_;
  Vec3 size_{1, 1, 1};
};
