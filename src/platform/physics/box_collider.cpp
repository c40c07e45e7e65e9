/*
 * Turns a centre and size into an upright world-space box; each setter stores its value before
 * Refresh, so the new shape is the one passed on.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>

void BoxCollider::SetCenter(Vec3 center) {
  center_ = center;
  Refresh();
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
  Refresh();
}

ColliderShape BoxCollider::WorldShape() const {
  const Vec3 c = WorldPoint(center_);
  const Vec3 f = FlatForward();
  return ColliderShape::Box(c.x, c.z, size_.x / 2, size_.z / 2, f.x, f.z, c.y - size_.y / 2, c.y + size_.y / 2);
}
