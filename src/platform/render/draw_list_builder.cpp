#include "platform/render/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/graphic_commands.h"
#include "platform/render/letterbox.h"
#include "platform/render/occlusion_culler.h"
#include "platform/render/world_canvas.h"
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
  for (const Transform* root : scene.roots()) Walk(*root, nullptr, {box.scale, {box.left, box.top}}, 1);
  if (OcclusionCuller::BandsCoverCanvas(list_)) {
    list_.world.clear();  // no need to work out a world nobody sees
  } else {
    world_.Build(scene, list_);
  }
  return list_;
}

uint8_t DrawListBuilder::RolesOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  if (const auto known = roles_.find(type); known != roles_.end()) return known->second;
  uint8_t roles = 0;
  if (dynamic_cast<const RectTransform*>(&component)) roles |= kLayout;
  if (dynamic_cast<const CanvasGroup*>(&component)) roles |= kGroup;
  if (dynamic_cast<const FeedbackPlayer*>(&component)) roles |= kFeedback;
  if (dynamic_cast<const Image*>(&component)) roles |= kImage;
  if (dynamic_cast<const Text*>(&component)) roles |= kText;
  if (dynamic_cast<const WorldCanvas*>(&component)) roles |= kWorld;
  return roles_[type] = roles;
}

DrawListBuilder::Placement DrawListBuilder::WithFeedback(const FeedbackPlayer& feedback, const GameObject& object,
                                                         const Pose& pose, Placement placement) {
  const float scale = std::max(0.0f, feedback.ScaleMultiplier());
  Vec2 offset = feedback.PositionOffset();
  if (scale == 1 && offset == Vec2{}) return placement;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const Vec2 centre = rect ? rect->RectAt(pose.position, pose.scale).Centre() : pose.position.XY();
  const Vec3 lossy = pose.scale;
  offset = {offset.x * lossy.x, offset.y * lossy.y};  // a shake is in the object's own units
  // Scale about the centre, shift, then whatever the parents' effects do.
  placement.offset = placement.Apply(centre * (1 - scale) + offset);
  placement.scale *= scale;
  return placement;
}

void DrawListBuilder::Walk(const Transform& node, const Pose* parent, Placement placement, float groupAlpha) {
  const GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  const Pose pose = node.WorldPose(parent);
  const RectTransform* rect = nullptr;
  uint8_t present = 0;
  for (const auto& component : object.components()) {
    if (component->IsDestroyRequested()) continue;
    const uint8_t roles = RolesOf(*component);
    if (roles & kWorld) return;  // what stands in the world is drawn with the world
    present |= roles;
    if ((roles & kLayout) && !rect) rect = static_cast<const RectTransform*>(component.get());
    if (roles & kFeedback)
      placement = WithFeedback(*static_cast<const FeedbackPlayer*>(component.get()), object, pose, placement);
    if (roles & kGroup) groupAlpha *= static_cast<const CanvasGroup*>(component.get())->EffectiveAlpha();
  }
  if (rect && (present & (kImage | kText))) {
    const Rect reference = rect->RectAt(pose.position, pose.scale);
    const Rect pixels = placement.Apply(reference);
    if (pixels.Overlaps(list_.canvas)) {
      const Vec3 lossy = pose.scale;
      for (const auto& component : object.components()) {
        const uint8_t roles = RolesOf(*component);
        if (!(roles & (kImage | kText)) || !component->enabled() || component->IsDestroyRequested()) continue;
        if (roles & kImage) {
          const float pixelsPerUnit = placement.scale * std::min(std::abs(lossy.x), std::abs(lossy.y));
          if (auto quad = ImageQuad(*static_cast<const Image*>(component.get()), pixels, pixelsPerUnit, groupAlpha,
                                    unknownNames_))
            list_.ui.emplace_back(std::move(*quad));
        } else if (auto label = TextLabel(*static_cast<const Text*>(component.get()), pixels,
                                          {reference.width, reference.height}, placement.scale, groupAlpha)) {
          list_.ui.emplace_back(std::move(*label));
        }
      }
    }
  }
  for (const Transform* child : node.children()) Walk(*child, &pose, placement, groupAlpha);
}
