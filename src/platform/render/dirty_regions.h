#pragma once
// DirtyRegions: the rectangles of a frame that changed since the one shown, as a few
// regions of whole output pixels. Changes that overlap become one region; when there are
// more than a handful, the two whose joining wastes least are joined. Two small changes far
// apart (a glowing generator and a ticking timer) stay two small regions rather than
// the strip between them.

#include <cstddef>
#include <vector>

#include "platform/ui/rect_transform.h"

class DirtyRegions {
 public:
  /// At most this many regions are kept.
  static constexpr size_t kMaxRegions = 8;

  /// Regions within `bounds` (the output, in pixels).
  explicit DirtyRegions(const Rect& bounds) : bounds_(bounds) {}

  /// Marks `area` as changed; what lies outside the bounds is dropped.
  void Add(const Rect& area);
  /// Marks the whole output.
  void AddAll() { Add(bounds_); }

  bool Empty() const { return regions_.empty(); }
  /// The changed regions, in whole pixels, not overlapping one another.
  const std::vector<Rect>& Regions() const { return regions_; }

 private:
  Rect bounds_;
  std::vector<Rect> regions_;
};
