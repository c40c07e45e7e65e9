#pragma once
// OcclusionCuller: what of a draw list's commands an opaque picture drawn later covers, so
// drawing it is wasted (an item under a lock lid, a backdrop under the board, most of a
// card's shadow under the card, a badge under a lock lid). Opaque rectangles and rounded
// rectangles hide what lies wholly inside them, a little way in from their soft edge; a
// rounded rectangle counts with its round corners. Nothing else hides anything.
// Of a large command that is not hidden, the largest rectangle one such picture covers is
// known too, so that only the rest of it need be drawn.

#include <array>
#include <optional>
#include <vector>

#include "platform/render/draw_list.h"

class OcclusionCuller {
 public:
  /// Soft edges, with the rounding of a shape to whole pixels, reach this far in.
  static constexpr float kEdge = 2;
  /// Covered parts smaller than this many pixels are not worth drawing around.
  static constexpr float kLeastCoveredArea = 64 * 64;

  /// For each of `list.ui`, whether it need not be drawn within `regions` (output pixels):
  /// it lies outside them or a later command covers it. The memory is reused.
  const std::vector<bool>& Hidden(const DrawList& list, const std::vector<Rect>& regions);
  /// The same with nothing left out for where it lies.
  const std::vector<bool>& Hidden(const DrawList& list);
  /// For each command of the last list given to Hidden, the largest rectangle of whole
  /// pixels within its bounds that one later command covers; empty when there is none
  /// worth drawing around.
  const std::vector<Rect>& CoveredParts() const { return coveredParts_; }
  /// Whether the commands of the last list given to Hidden cover the whole canvas: one
  /// alone, or opaque rectangles as wide as it together.
  bool CanvasHidden() const { return canvasHidden_; }

  /// Whether a later command of `list` covers command `index`, found on its own: for the
  /// few commands that change between frames.
  static bool HiddenAt(const DrawList& list, size_t index);
  /// Whether opaque rectangles as wide as the canvas, such as the bands of a view's
  /// backdrop, cover it together.
  static bool BandsCoverCanvas(const DrawList& list);
  /// The parts of `area` outside `hole`, which lies within it: up to four rectangles,
  /// the unused ones empty.
  static std::array<Rect, 4> Around(const Rect& area, const Rect& hole);

 private:
  /// An opaque rounded rectangle (radius 0: a rectangle), already moved in from its edge.
  struct Cover {
    Cover(const Rect& rect, float radius);
    Rect rect;
    float radius = 0;
    /// Upright rectangles inside it: between the top and bottom corners, between the left
    /// and right ones, and the one whose corners touch the rounded ones.
    std::array<Rect, 3> inside;
    /// Whether it holds `area` rounded by `areaRadius` (0: a rectangle).
    bool Contains(const Rect& area, float areaRadius) const;
    /// The largest of the rectangles inside, cut to `area` and to whole pixels.
    Rect LargestPartOf(const Rect& area) const;
  };

  /// The cover an opaque rectangle or rounded rectangle makes; none for anything else.
  static std::optional<Cover> CoverOf(const DrawCommand& command);
  bool Covered(const Rect& area, float areaRadius) const;
  Rect LargestCoveredPart(const Rect& area) const;

  std::vector<bool> hidden_;
  std::vector<Rect> coveredParts_;
  std::vector<Cover> covers_;
  bool canvasHidden_ = false;
};
