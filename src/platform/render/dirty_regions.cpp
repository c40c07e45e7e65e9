#include "platform/render/dirty_regions.h"

#include <limits>

#include "platform/render/letterbox.h"

void DirtyRegions::Add(const Rect& area) {
  Rect added = OutwardToPixels(area).Intersect(bounds_);
  if (added.width <= 0 || added.height <= 0) return;
  // Whatever the new area overlaps is drawn with it; a joined region may reach others.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < regions_.size(); ++i) {
      if (!regions_[i].Overlaps(added)) continue;
      added = added.Union(regions_[i]);
      regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(i));
      joined = true;
      break;
    }
  }
  regions_.push_back(added);
  if (regions_.size() <= kMaxRegions) return;

  // Too many: join the pair that adds the fewest pixels nobody changed.
  size_t bestA = 0, bestB = 1;
  float leastWaste = std::numeric_limits<float>::max();
  for (size_t a = 0; a < regions_.size(); ++a)
    for (size_t b = a + 1; b < regions_.size(); ++b) {
      const float waste = regions_[a].Union(regions_[b]).Area() - regions_[a].Area() - regions_[b].Area();
      if (waste < leastWaste) {
        leastWaste = waste;
        bestA = a;
        bestB = b;
      }
    }
  const Rect joined = regions_[bestA].Union(regions_[bestB]);
  regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(bestB));
  regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(bestA));
  Add(joined);  // the joined region may now overlap others
}
