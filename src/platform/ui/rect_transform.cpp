#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

Rect RectTransform::WorldRect() const {
  const Vec3 position = transform().position();
  const Vec3 scale = transform().lossyScale();
  const Vec2 extent{size.x * scale.x, size.y * scale.y};
  // A negative scale mirrors the rectangle about its pivot.
  const Vec2 corner{position.x - pivot.x * extent.x, position.y - pivot.y * extent.y};
  const Vec2 opposite = corner + extent;
  return {std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::abs(extent.x), std::abs(extent.y)};
}
