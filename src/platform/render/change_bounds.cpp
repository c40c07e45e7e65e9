#include "platform/render/change_bounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "platform/render/letterbox.h"

namespace {

// Room for a shape's soft edge, the quarter pixel its texture is rounded to and the whole
// pixel it is placed on.
constexpr float kEdge = 2.5f;

// The largest rectangle inside a quarter circle's corner leaves this share of the radius out.
constexpr float kCornerShare = 1 - std::numbers::sqrt2_v<float> / 2;

// The whole pixels inside a frame that its band never touches; empty for any other
// picture. (A ring's hole holds a square of under half its bounds: not worth the strips.)
Rect Hole(const DrawQuad& quad) {
  if (quad.picture != DrawQuad::Picture::Frame) return {};
  const Rect& r = quad.pixels;
  const float smaller = std::min(r.width, r.height);
  const float thickness = smaller * DrawQuad::kFrameThickness;
  const float innerRadius = std::max(0.0f, std::min(quad.cornerRadius, smaller / 2) - thickness);
  const float inset = thickness + innerRadius * kCornerShare + kEdge;
  const float left = std::ceil(r.x + inset), top = std::ceil(r.y + inset);
  const float right = std::floor(r.x + r.width - inset), bottom = std::floor(r.y + r.height - inset);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

bool OnlyColourDiffers(const DrawQuad& a, const DrawQuad& b) {
  DrawQuad recoloured = b;
  recoloured.color = a.color;
  return recoloured == a;
}

}  // namespace

void AddChange(const DrawCommand& shown, const DrawCommand& next, DirtyRegions& changed) {
  const auto* before = std::get_if<DrawQuad>(&shown);
  const auto* after = std::get_if<DrawQuad>(&next);
  if (before && after && after->angle == 0 && OnlyColourDiffers(*before, *after)) {
    const Rect outer = OutwardToPixels(DrawBounds(next));
    const Rect hole = Hole(*after);
    // Each strip draws again whatever lies under it: worth it for a large hole only.
    if (hole.Area() * 2 >= outer.Area()) {
      const float holeRight = hole.x + hole.width, holeBottom = hole.y + hole.height;
      changed.Add({outer.x, outer.y, outer.width, hole.y - outer.y});
      changed.Add({outer.x, holeBottom, outer.width, outer.y + outer.height - holeBottom});
      changed.Add({outer.x, hole.y, hole.x - outer.x, hole.height});
      changed.Add({holeRight, hole.y, outer.x + outer.width - holeRight, hole.height});
      return;
    }
  }
  changed.Add(DrawBounds(shown));
  changed.Add(DrawBounds(next));
}
