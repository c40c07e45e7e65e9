#include "platform/render/occlusion_culler.h"

#include <algorithm>
#include <optional>

#include "platform/render/letterbox.h"

namespace {

Rect Grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }


}  // namespace

bool OcclusionCuller::Cover::Contains(const Rect& area) const {
  if (area.x < rect.x || area.y < rect.y || area.x + area.width > rect.x + rect.width ||
      area.y + area.height > rect.y + rect.height)
    return false;
  if (radius <= 0) return true;
  // The rounded rectangle is convex: it holds the area when it holds the area's corners.
  const float left = rect.x + radius, right = rect.x + rect.width - radius;
  const float top = rect.y + radius, bottom = rect.y + rect.height - radius;
  for (const Vec2 corner : {area.Min(), Vec2{area.x + area.width, area.y}, Vec2{area.x, area.y + area.height},
                            Vec2{area.x + area.width, area.y + area.height}}) {
    const float dx = corner.x - std::clamp(corner.x, left, right), dy = corner.y - std::clamp(corner.y, top, bottom);
    if (dx * dx + dy * dy > radius * radius) return false;
  }
  return true;
}

const std::vector<bool>& OcclusionCuller::Hidden(const DrawList& list) {
  hidden_.assign(list.ui.size(), false);
  covers_.clear();
  for (size_t i = list.ui.size(); i-- > 0;) {
    const DrawCommand& command = list.ui[i];
    hidden_[i] = Covered(DrawBounds(command));
    const auto* quad = std::get_if<DrawQuad>(&command);
    if (hidden_[i] || !quad || quad->color.a < 1 || quad->fillAmount < 1) continue;
    if (quad->picture == DrawQuad::Picture::Rectangle) {
      covers_.push_back({SnapToPixels(quad->pixels), 0});
    } else if (quad->picture == DrawQuad::Picture::RoundedRectangle) {
      const Rect& r = quad->pixels;
      const float radius = std::min(quad->cornerRadius, std::min(r.width, r.height) / 2);
      covers_.push_back({Grow(r, -kEdge), std::max(0.0f, radius - kEdge)});
    }
  }
  return hidden_;
}

bool OcclusionCuller::Covered(const Rect& area) const {
  return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& cover) { return cover.Contains(area); });
}
