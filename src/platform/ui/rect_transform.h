#pragma once
// RectTransform: the layout rectangle of an interface object. Its position is the
// object's Transform position (parent-relative, reference units, y down), which is
// where the rectangle's pivot sits; `size` is in the object's own units and grows with
// the parents' scale. Rotation plays no part: interface rectangles stay upright.

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/math.h"

/// An upright rectangle in reference units: (x, y) is its top-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float Area() const { return width * height; }
  /// Left and top edges are inside, right and bottom ones are not, so neighbouring
  /// rectangles never both contain a point; an empty rectangle contains nothing.
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  /// The part both rectangles cover; of zero size where they do not meet.
  Rect Intersect(const Rect& other) const {
    const float left = std::max(x, other.x), top = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float bottom = std::min(y + height, other.y + other.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
  }
  /// The smallest rectangle covering both.
  Rect Union(const Rect& other) const {
    const float left = std::min(x, other.x), top = std::min(y, other.y);
    return {left, top, std::max(x + width, other.x + other.width) - left,
            std::max(y + height, other.y + other.height) - top};
  }
  /// True when the rectangles share some area, not just an edge.
  bool Overlaps(const Rect& other) const {
    const Rect common = Intersect(other);
    return common.width > 0 && common.height > 0;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
 public:
  /// Width and height before the parents' scale.
  Vec2 size;
  /// The point of the rectangle that sits at the position: (0, 0) top-left, (1, 1)
  /// bottom-right.
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle in reference units, scaled by this object's and its parents' scale.
  Rect WorldRect() const;
  /// The rectangle for a world position and scale of the object worked out already.
  Rect RectAt(Vec3 position, Vec3 scale) const;
  bool Contains(Vec2 point) const { return WorldRect().Contains(point); }
  Vec2 Centre() const { return WorldRect().Centre(); }
};
