/*
 * Turns a pivot position, size and scale into an upright rectangle.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

Rect RectTransform::WorldRect() const { return RectAt(transform().position(), transform().lossyScale()); }

Rect RectTransform::RectAt(Vec3 position, Vec3 scale) const {
  const Vec2 extent{size.x * scale.x, size.y * scale.y};
  // A negative scale mirrors the rectangle about its pivot.
  const Vec2 corner{position.x - pivot.x * extent.x, position.y - pivot.y * extent.y};
  // With width 100, pivot x 0, scale x -1 and position 200, the corners are 200 and 100, giving x
  // 100 and width 100.
  const Vec2 opposite = corner + extent;
  return {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::abs(extent.x), std::abs(extent.y)};
}
