#pragma once
// DrawListBuilder: fills a frame's DrawList from a scene. It walks the interface depth-first
// in hierarchy order, later on top; inactive objects, disabled or destroyed graphics,
// objects without a RectTransform and what lies wholly off the canvas are left out, and so
// are images nothing of which would show (alpha 0, empty fill, empty glyph). The scale
// punch and shake of feedback players apply around an object's rectangle centre to it and
// everything below it. Named glyphs are "Circle" (an ellipse filling the rectangle),
// "Ring" (its outline) and "Frame" (the outline of a rounded rectangle of the sprite's
// corner radius); any other name is not drawn, with a warning once per name. Interface
// objects standing in the world (WorldCanvas) are left to the world's list, which
// WorldListBuilder fills, unless an opaque interface rectangle hides the whole canvas.

#include <set>
#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/render/draw_list.h"
#include "platform/render/interface_table.h"
#include "platform/render/world_list_builder.h"
#include "platform/ui/reference_canvas.h"

class FeedbackPlayer;
class RectTransform;

class DrawListBuilder {
 public:
  /// What `scene`, laid out on `canvas` (reference units), shows on an output of `size`.
  /// The list stays valid until the next Build, which reuses its memory.
  const DrawList& Build(const Scene& scene, PixelSize size, Vec2 canvas = ReferenceCanvas::kSize);

  /// The scene's objects as the walk sees them, kept from frame to frame.
  const InterfaceTable& table() const { return table_; }

 private:
  /// Reference units to output pixels: a uniform scale, then an offset. Feedback effects
  /// compose into it on the way down the hierarchy.
  struct Placement {
    float scale = 1;
    Vec2 offset;
    Vec2 Apply(Vec2 point) const { return offset + point * scale; }
    Rect Apply(const Rect& rect) const;
  };
  /// What a node hands down to its children this frame.
  struct Reached {
    Pose pose;
    Placement placement;
    float groupAlpha;  ///< the canvas groups' alpha over the node and its own
  };

  /// Works out node `index` from its parent's and draws it; false when its subtree is left
  /// out (inactive, or standing in the world).
  bool Visit(int index, const Placement& top);
  void Draw(const InterfaceTable::Node& node, const RectTransform& rect, const Reached& reached);
  /// Asks the processor for the memory a visit of `node` reads, ahead of the visit.
  void FetchAhead(const InterfaceTable::Node& node) const;
  static constexpr size_t kFetchAhead = 16;
  static Placement WithFeedback(const FeedbackPlayer& feedback, const RectTransform* rect, const Pose& pose,
                                Placement placement);

  DrawList list_;
  WorldListBuilder world_;
  InterfaceTable table_;
  std::vector<Reached> reached_;
  /// The nodes this walk and the last one visited, in order, and the table build the last
  /// one walked.
  std::vector<int> visited_, lastVisited_;
  int visitedBuild_ = -1;
  std::set<std::string> unknownNames_;
};
