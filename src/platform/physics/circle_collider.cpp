/*
 * Builds a world-space cylinder around a centre, so a height of 1 about y = 2 spans 1.5 to 2.5;
 * each setter stores, then refreshes.
 */
#include "platform/physics/circle_collider.h"

#include <algorithm>

void CircleCollider::SetCenter(Vec3 center) {
  center_ = center;
  Refresh();
}

void CircleCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  Refresh();
}

void CircleCollider::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  Refresh();
}

ColliderShape CircleCollider::WorldShape() const {
  const Vec3 c = WorldPoint(center_);
  return ColliderShape::Circle(c.x, c.z, radius_, c.y - height_ / 2, c.y + height_ / 2);
}
