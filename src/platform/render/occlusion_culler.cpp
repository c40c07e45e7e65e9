/*
 * Finds what later opaque pictures make it needless to draw. Hidden goes through the list from the
 * last command to the first, so covers_ holds only pictures drawn after the one being tested; an
 * opaque rectangle or rounded rectangle that stays visible then adds its own cover. The results
 * live in members until the next call, while HiddenAt and BandsCoverCanvas work from the list
 * alone.
 */
#include "platform/render/occlusion_culler.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/render/letterbox.h"

namespace {

// A negative `by` shrinks; shrinking by more than half a side leaves a negative size.
Rect Grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The whole pixels that lie wholly inside `r`.
Rect WholePixelsInside(const Rect& r) {
  // Rounds inwards: a span from 1.2 to 6.2 gives 2 to 6, and one from 1.2 to 1.8 gives 2 to 1,
  // which the max below turns into size 0.
  const float left = std::ceil(r.x), top = std::ceil(r.y);
  const float right = std::floor(r.x + r.width), bottom = std::floor(r.y + r.height);
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// The corner radius of what a command draws within its bounds: a rounded rectangle's own,
// one pixel more for its soft edge, as the bounds are; 0 for anything else.
float RoundingOf(const DrawCommand& command) {
  const auto* quad = std::get_if<DrawQuad>(&command);
  if (!quad || quad->picture != DrawQuad::Picture::RoundedRectangle) return 0;
  const Rect& r = quad->pixels;
  return std::min(quad->cornerRadius, std::min(r.width, r.height) / 2) + 1;
}

}  // namespace

// The third rectangle's inset is where the arc crosses the corner's diagonal: for radius 10 it is
// 10 * (1 - 0.707), about 2.93 on all four sides.
OcclusionCuller::Cover::Cover(const Rect& rect, float radius)
    : rect(rect),
      radius(radius),
      inside{Rect{rect.x, rect.y + radius, rect.width, rect.height - 2 * radius},
             Rect{rect.x + radius, rect.y, rect.width - 2 * radius, rect.height},
             Grow(rect, -radius * (1 - std::sqrt(0.5f)))} {}

bool OcclusionCuller::Cover::Contains(const Rect& area, float areaRadius) const {
  if (area.x < rect.x || area.y < rect.y || area.x + area.width > rect.x + rect.width ||
      area.y + area.height > rect.y + rect.height)
    return false;
  // A shape at least as round fits wherever its rectangle fits.
  if (radius <= areaRadius) return true;
  // Both are convex: the cover holds the area when it holds the area's corner arcs, that
  // is when their centres lie close enough to the cover's own.
  const float left = rect.x + radius, right = rect.x + rect.width - radius;
  const float top = rect.y + radius, bottom = rect.y + rect.height - radius;
  // Shrinking by its own radius leaves a rectangle whose corners are the centres of the area's
  // arcs.
  const Rect arcs = Grow(area, -areaRadius);
  const float reach = radius - areaRadius;
  for (const Vec2 corner : {arcs.Min(), Vec2{arcs.x + arcs.width, arcs.y}, Vec2{arcs.x, arcs.y + arcs.height},
                            Vec2{arcs.x + arcs.width, arcs.y + arcs.height}}) {
    // The distance is to the nearest point of the rectangle spanned by the cover's arc centres, 0
    // inside it. For equal rectangles with radii 10 and 4 it is 6 on both axes, and 72 > 36 fails.
    const float dx = corner.x - std::clamp(corner.x, left, right), dy = corner.y - std::clamp(corner.y, top, bottom);
    if (dx * dx + dy * dy > reach * reach) return false;
  }
  return true;
}

Rect OcclusionCuller::Cover::LargestPartOf(const Rect& area) const {
  if (radius <= 0) return WholePixelsInside(rect.Intersect(area));
  Rect largest;
  for (const Rect& part : inside) {
    const Rect cut = WholePixelsInside(part.Intersect(area));
    if (cut.Area() > largest.Area()) largest = cut;
  }
  return largest;
}

const std::vector<bool>& OcclusionCuller::Hidden(const DrawList& list) {
  constexpr float kEverywhere = 1e9f;
  return Hidden(list, {{-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere}});
}

const std::vector<bool>& OcclusionCuller::Hidden(const DrawList& list, const std::vector<Rect>& regions) {
  hidden_.assign(list.ui.size(), false);
  coveredParts_.assign(list.ui.size(), Rect{});
  covers_.clear();
  for (size_t i = list.ui.size(); i-- > 0;) {
    const DrawCommand& command = list.ui[i];
    const Rect bounds = DrawBounds(command);
    // What lies outside the regions neither shows nor covers anything that does.
    const bool outside =
        std::none_of(regions.begin(), regions.end(), [&](const Rect& region) { return region.Overlaps(bounds); });
    hidden_[i] = outside || Covered(bounds, RoundingOf(command));
    // Bounds smaller than the least covered area cannot contain a part worth drawing around.
    if (!hidden_[i] && bounds.Area() >= kLeastCoveredArea) coveredParts_[i] = LargestCoveredPart(bounds);
    if (hidden_[i]) continue;
    // Added only after the tests above, or the command would count as covering itself.
    if (const std::optional<Cover> cover = CoverOf(command)) covers_.push_back(*cover);
  }
  canvasHidden_ = Covered(list.canvas, 0) || BandsCoverCanvas(list);
  return hidden_;
}

bool OcclusionCuller::HiddenAt(const DrawList& list, size_t index) {
  // A later command that is itself hidden lies inside the one hiding it, so all count.
  const Rect bounds = DrawBounds(list.ui[index]);
  const float rounding = RoundingOf(list.ui[index]);
  for (size_t i = index + 1; i < list.ui.size(); ++i) {
    const std::optional<Cover> cover = CoverOf(list.ui[i]);
    if (cover && cover->Contains(bounds, rounding)) return true;
  }
  return false;
}

std::optional<OcclusionCuller::Cover> OcclusionCuller::CoverOf(const DrawCommand& command) {
  const auto* quad = std::get_if<DrawQuad>(&command);
  // Transparency or a partial fill lets what lies below show through.
  if (!quad || quad->color.a < 1 || quad->fillAmount < 1) return std::nullopt;
  if (quad->picture == DrawQuad::Picture::Rectangle) return Cover(SnapToPixels(quad->pixels), 0);
  if (quad->picture != DrawQuad::Picture::RoundedRectangle) return std::nullopt;
  const Rect& r = quad->pixels;
  const float radius = std::min(quad->cornerRadius, std::min(r.width, r.height) / 2);
  // Moving the edge in and shortening the radius by the same 2 pixels keeps the arc centres in
  // place: radius 12 becomes 10.
  return Cover(Grow(r, -kEdge), std::max(0.0f, radius - kEdge));
}

// One cover has to hold the whole area; two that hold half each do not count.
bool OcclusionCuller::Covered(const Rect& area, float areaRadius) const {
  return std::any_of(covers_.begin(), covers_.end(),
                     [&](const Cover& cover) { return cover.Contains(area, areaRadius); });
}

Rect OcclusionCuller::LargestCoveredPart(const Rect& area) const {
  Rect largest;
  for (const Cover& cover : covers_) {
    if (!cover.rect.Overlaps(area)) continue;
    const Rect part = cover.LargestPartOf(area);
    if (part.Area() > largest.Area()) largest = part;
  }
  return largest.Area() >= kLeastCoveredArea ? largest : Rect{};
}

bool OcclusionCuller::BandsCoverCanvas(const DrawList& list) {
  // Each band by the stretch of canvas height it covers.
  std::vector<std::pair<float, float>> spans;
  const Rect& canvas = list.canvas;
  for (const DrawCommand& command : list.ui) {
    const auto* quad = std::get_if<DrawQuad>(&command);
    if (!quad || quad->picture != DrawQuad::Picture::Rectangle || quad->color.a < 1 || quad->fillAmount < 1) continue;
    const Rect covered = quad->pixels.Intersect(canvas);
    if (covered.x == canvas.x && covered.width == canvas.width && covered.height > 0)
      spans.emplace_back(covered.y, covered.y + covered.height);
  }
  std::sort(spans.begin(), spans.end());
  float reached = canvas.y;
  for (const auto& [top, bottom] : spans) {
    // Sorted by top, spans 0-40, 30-70 and 70-100 carry `reached` to 40, 70 and 100; with 0-40 and
    // 50-100 the gap at 40 ends the search, as no later span starts higher up.
    if (top > reached) return false;
    reached = std::max(reached, bottom);
  }
  return reached >= canvas.y + canvas.height;
}

// The upper and lower strips take the full width and the side ones only the hole's height, so none
// overlap. A 50 x 40 hole at (20, 30) in a 100 x 100 area leaves 100 x 30 twice, 20 x 40 and 30 x
// 40.
std::array<Rect, 4> OcclusionCuller::Around(const Rect& area, const Rect& hole) {
  const float right = area.x + area.width, bottom = area.y + area.height;
  const float holeRight = hole.x + hole.width, holeBottom = hole.y + hole.height;
  return {Rect{area.x, area.y, area.width, hole.y - area.y}, Rect{area.x, holeBottom, area.width, bottom - holeBottom},
          Rect{area.x, hole.y, hole.x - area.x, hole.height}, Rect{holeRight, hole.y, right - holeRight, hole.height}};
}
