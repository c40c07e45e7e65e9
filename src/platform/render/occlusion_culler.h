#pragma once
// OcclusionCuller: which commands of a draw list an opaque picture drawn later covers
// completely, so drawing them is wasted (an item under a lock lid, a backdrop under the
// board). Opaque rectangles and rounded rectangles hide what lies wholly inside them, a
// little way in from their soft edge; nothing else hides anything.

#include <vector>

#include "platform/render/draw_list.h"

class OcclusionCuller {
 public:
  /// Soft edges, with the rounding of a shape to whole pixels, reach this far in.
  static constexpr float kEdge = 2;

  /// For each of `list.ui`, whether a later command covers it; the memory is reused.
  const std::vector<bool>& Hidden(const DrawList& list);
  /// Whether the commands of the last list given to Hidden cover `area` (drawn before them).
  bool Covered(const Rect& area) const;

 private:
  /// An opaque rounded rectangle (radius 0: a rectangle), already moved in from its edge.
  struct Cover {
    Rect rect;
    float radius = 0;
    bool Contains(const Rect& area) const;
  };

  std::vector<bool> hidden_;
  std::vector<Cover> covers_;
};
