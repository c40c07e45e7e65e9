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

#include <cstdint>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/render/draw_list.h"
#include "platform/render/world_list_builder.h"
#include "platform/ui/reference_canvas.h"

class Component;
class FeedbackPlayer;
class GameObject;
class Scene;
class Transform;
struct Pose;

class DrawListBuilder {
 public:
  /// What `scene`, laid out on `canvas` (reference units), shows on an output of `size`.
  /// The list stays valid until the next Build, which reuses its memory.
  const DrawList& Build(const Scene& scene, PixelSize size, Vec2 canvas = ReferenceCanvas::kSize);

 private:
  /// Reference units to output pixels: a uniform scale, then an offset. Feedback effects
  /// compose into it on the way down the hierarchy.
  struct Placement {
    float scale = 1;
    Vec2 offset;
    Vec2 Apply(Vec2 point) const { return offset + point * scale; }
    Rect Apply(const Rect& rect) const;
  };

  /// What a component class means to the walk, as bits.
  enum Role : uint8_t { kLayout = 1, kGroup = 2, kFeedback = 4, kImage = 8, kText = 16, kWorld = 32 };

  /// `groupAlpha` is the canvas groups' alpha over the node's parent.
  /// `parent` is the pose of the node's parent, nullptr at the top.
  void Walk(const Transform& node, const Pose* parent, Placement placement, float groupAlpha);
  /// The roles of `component`'s class, worked out once per class: the walk looks at every
  /// component of every active object each frame, and most play no part in drawing.
  uint8_t RolesOf(const Component& component);
  static Placement WithFeedback(const FeedbackPlayer& feedback, const GameObject& object, const Pose& pose,
                                Placement placement);

  DrawList list_;
  WorldListBuilder world_;
  std::set<std::string> unknownNames_;
  std::unordered_map<const std::type_info*, uint8_t> roles_;
};
