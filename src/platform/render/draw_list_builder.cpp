/*
 * Turns a scene into the draw list of one frame. Build brings the flat node table up to date and
 * steps through it by index; Visit works out a node's pose, placement and group alpha in reached_
 * from its parent's slot, and Draw appends the commands to list_.ui. Parents stand before their
 * children in the table, so a parent's slot is filled before a child reads it. The world's list
 * comes last, because the finished interface decides whether it is needed.
 */
#include "platform/render/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/graphic_commands.h"
#include "platform/render/letterbox.h"
#include "platform/render/occlusion_culler.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

Rect DrawListBuilder::Placement::Apply(const Rect& rect) const {
  const Vec2 corner = Apply(rect.Min());
  return {corner.x, corner.y, rect.width * scale, rect.height * scale};
}

const DrawList& DrawListBuilder::Build(const Scene& scene, PixelSize size, Vec2 canvas) {
  const Letterbox box = Letterbox::ForOutput(size.width, size.height, canvas);
  list_.output = size;
  list_.canvas = box.CanvasPixels();
  list_.ui.clear();
  table_.Update(scene);
  const int count = static_cast<int>(table_.nodes().size());
  // Old values may remain here; Visit overwrites a node's slot before its children read it, and
  // the nodes of a skipped subtree are not visited.
  reached_.resize(count);
  const Placement top{box.scale, {box.left, box.top}};
  // Remembered indices fit only the table build they were taken from; after a rebuild they could
  // name other nodes or run past the end.
  if (table_.builds() != visitedBuild_) {
    lastVisited_.clear();
    visitedBuild_ = table_.builds();
  }
  visited_.clear();
  size_t ahead = 0;
  for (int index = 0; index < count;) {
    // Last frame's walk foretells this one's: the nodes it reached a few steps on are
    // fetched now, so their cache misses overlap instead of queueing one behind the other.
    for (const size_t until = std::min(visited_.size() + kFetchAhead, lastVisited_.size()); ahead < until; ++ahead)
      FetchAhead(table_.nodes()[lastVisited_[ahead]]);
    visited_.push_back(index);
    // With a node at 3 whose subtree ends at 7, true goes on to 4 and false jumps to 7, past its
    // descendants.
    index = Visit(index, top) ? index + 1 : table_.nodes()[index].end;
  }
  std::swap(visited_, lastVisited_);
  if (OcclusionCuller::BandsCoverCanvas(list_)) {
    list_.world.clear();  // no need to work out a world nobody sees
  } else {
    world_.Build(scene, list_);
  }
  return list_;
}

void DrawListBuilder::FetchAhead(const InterfaceTable::Node& node) const {
  // An object with its transform spans a few cache lines; a component's state sits in its
  // first two.
  const char* object = reinterpret_cast<const char*>(node.object);
  for (size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(object + line);
  for (int i = node.firstPart; i < node.endPart; ++i) {
    const char* component = reinterpret_cast<const char*>(table_.parts()[i].component);
    __builtin_prefetch(component);
    __builtin_prefetch(component + 64);
  }
}

DrawListBuilder::Placement DrawListBuilder::WithFeedback(const FeedbackPlayer& feedback, const RectTransform* rect,
                                                         const Pose& pose, Placement placement) {
  const float scale = std::max(0.0f, feedback.ScaleMultiplier());
  Vec2 offset = feedback.PositionOffset();
  if (scale == 1 && offset == Vec2{}) return placement;
  // Without a rectangle the object's own position is the pivot.
  const Vec2 centre = rect ? rect->RectAt(pose.position, pose.scale).Centre() : pose.position.XY();
  const Vec3 lossy = pose.scale;
  offset = {offset.x * lossy.x, offset.y * lossy.y};  // a shake is in the object's own units
  // Scale about the centre, shift, then whatever the parents' effects do.
  placement.offset = placement.Apply(centre * (1 - scale) + offset);
  // The scale changes only after Apply has used the parents' one. With parent scale 2, offset 0,
  // centre 100 and punch 1.5, the offset becomes 2 * (100 * -0.5) = -100, and -100 + 100 * 3 = 200
  // is where the centre was before.
  placement.scale *= scale;
  return placement;
}

bool DrawListBuilder::Visit(int index, const Placement& top) {
  using Table = InterfaceTable;
  const Table::Node& node = table_.nodes()[index];
  if (!node.object->activeInHierarchy()) return false;
  const Table::Part* first = table_.parts().data() + node.firstPart;
  const Table::Part* last = table_.parts().data() + node.endPart;
  const RectTransform* rect = nullptr;
  uint8_t present = 0;
  for (const Table::Part* part = first; part != last; ++part) {
    if (part->component->IsDestroyRequested()) continue;
    // Leaving before reached_ is written is possible because false also skips the children that
    // would read it.
    if (part->roles & Table::kWorld) return false;  // what stands in the world is drawn with the world
    present |= part->roles;
    if ((part->roles & Table::kLayout) && !rect) rect = static_cast<const RectTransform*>(part->component);
  }
  const Reached* parent = node.parent >= 0 ? &reached_[node.parent] : nullptr;
  Reached& reached = reached_[index];
  reached.pose = node.transform->WorldPose(parent ? &parent->pose : nullptr);
  reached.placement = parent ? parent->placement : top;
  reached.groupAlpha = parent ? parent->groupAlpha : 1;
  // A second pass, since a feedback player may come before the RectTransform whose centre it
  // needs. Several effects compound, and group alphas multiply: 0.5 above and 0.5 here give 0.25.
  if (present & (Table::kFeedback | Table::kGroup)) {
    for (const Table::Part* part = first; part != last; ++part) {
      if (part->component->IsDestroyRequested()) continue;
      if (part->roles & Table::kFeedback)
        reached.placement = WithFeedback(*static_cast<const FeedbackPlayer*>(part->component), rect, reached.pose,
                                         reached.placement);
      if (part->roles & Table::kGroup)
        reached.groupAlpha *= static_cast<const CanvasGroup*>(part->component)->EffectiveAlpha();
    }
  }
  if (rect && (present & (Table::kImage | Table::kText))) Draw(node, *rect, reached);
  return true;
}

void DrawListBuilder::Draw(const InterfaceTable::Node& node, const RectTransform& rect, const Reached& reached) {
  using Table = InterfaceTable;
  const Rect reference = rect.RectAt(reached.pose.position, reached.pose.scale);
  const Rect pixels = reached.placement.Apply(reference);
  // Only this node's graphics are dropped; Visit still returns true, so children reaching onto the
  // canvas are drawn.
  if (!pixels.Overlaps(list_.canvas)) return;
  const Vec3 lossy = reached.pose.scale;
  const float scale = reached.placement.scale;
  for (int i = node.firstPart; i < node.endPart; ++i) {
    const Table::Part& part = table_.parts()[i];
    if (!(part.roles & (Table::kImage | Table::kText)) || !part.component->enabled() ||
        part.component->IsDestroyRequested())
      continue;
    if (part.roles & Table::kImage) {
      // The smaller axis scale sets the corner radius, without its sign: with lossy (2, -1) and
      // scale 3 a unit is 3 pixels.
      const float pixelsPerUnit = scale * std::min(std::abs(lossy.x), std::abs(lossy.y));
      if (auto quad = ImageQuad(*static_cast<const Image*>(part.component), pixels, pixelsPerUnit,
                                reached.groupAlpha, unknownNames_))
        list_.ui.emplace_back(std::move(*quad));
    } else if (auto label = TextLabel(*static_cast<const Text*>(part.component), pixels,
                                      {reference.width, reference.height}, scale, reached.groupAlpha)) {
      list_.ui.emplace_back(std::move(*label));
    }
  }
}
