#include "platform/render/draw_list_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/letterbox.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

Rect DrawListBuilder::Placement::Apply(const Rect& rect) const {
  const Vec2 corner = Apply(rect.Min());
  return {corner.x, corner.y, rect.width * scale, rect.height * scale};
}

const DrawList& DrawListBuilder::Build(const Scene& scene, PixelSize size) {
  const Letterbox box = Letterbox::ForOutput(size.width, size.height);
  list_.output = size;
  list_.canvas = box.CanvasPixels();
  list_.ui.clear();
  for (const Transform* root : scene.roots()) Walk(*root, {box.scale, {box.left, box.top}}, 1);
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
  return roles_[type] = roles;
}

DrawListBuilder::Placement DrawListBuilder::WithFeedback(const FeedbackPlayer& feedback, const GameObject& object,
                                                         Placement placement) {
  const float scale = std::max(0.0f, feedback.ScaleMultiplier());
  Vec2 offset = feedback.PositionOffset();
  if (scale == 1 && offset == Vec2{}) return placement;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const Vec2 centre = rect ? rect->Centre() : object.transform().position().XY();
  const Vec3 lossy = object.transform().lossyScale();
  offset = {offset.x * lossy.x, offset.y * lossy.y};  // a shake is in the object's own units
  // Scale about the centre, shift, then whatever the parents' effects do.
  placement.offset = placement.Apply(centre * (1 - scale) + offset);
  placement.scale *= scale;
  return placement;
}

void DrawListBuilder::Walk(const Transform& node, Placement placement, float groupAlpha) {
  const GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  const RectTransform* rect = nullptr;
  uint8_t present = 0;
  for (const auto& component : object.components()) {
    if (component->IsDestroyRequested()) continue;
    const uint8_t roles = RolesOf(*component);
    present |= roles;
    if ((roles & kLayout) && !rect) rect = static_cast<const RectTransform*>(component.get());
    if (roles & kFeedback)
      placement = WithFeedback(*static_cast<const FeedbackPlayer*>(component.get()), object, placement);
    if (roles & kGroup) groupAlpha *= static_cast<const CanvasGroup*>(component.get())->EffectiveAlpha();
  }
  if (rect && (present & (kImage | kText))) {
    const Rect reference = rect->WorldRect();
    const Rect pixels = placement.Apply(reference);
    if (pixels.Overlaps(list_.canvas)) {
      const Vec3 lossy = object.transform().lossyScale();
      for (const auto& component : object.components()) {
        const uint8_t roles = RolesOf(*component);
        if (!(roles & (kImage | kText)) || !component->enabled() || component->IsDestroyRequested()) continue;
        if (roles & kImage) {
          AddImage(*static_cast<const Image*>(component.get()), pixels,
                   placement.scale * std::min(std::abs(lossy.x), std::abs(lossy.y)), groupAlpha);
        } else {
          AddText(*static_cast<const Text*>(component.get()), reference, placement, groupAlpha);
        }
      }
    }
  }
  for (const Transform* child : node.children()) Walk(*child, placement, groupAlpha);
}

void DrawListBuilder::AddImage(const Image& image, const Rect& pixels, float pixelsPerUnit, float groupAlpha) {
  const float alpha = std::clamp(image.DrawnAlpha(groupAlpha), 0.0f, 1.0f);
  if (alpha <= 0 || image.fillAmount() <= 0) return;
  DrawQuad quad;
  switch (image.sprite.kind) {
    case Sprite::Kind::Rectangle:
      quad.picture = DrawQuad::Picture::Rectangle;
      break;
    case Sprite::Kind::RoundedRectangle:
      quad.picture = DrawQuad::Picture::RoundedRectangle;
      break;
    case Sprite::Kind::Glyph:
      if (image.sprite.glyph.empty()) return;
      quad.picture = DrawQuad::Picture::Glyph;
      quad.glyph = image.sprite.glyph;
      break;
    case Sprite::Kind::NamedGlyph: {
      const std::string& name = image.sprite.glyph;
      if (name == "Circle") {
        quad.picture = DrawQuad::Picture::Circle;
      } else if (name == "Ring") {
        quad.picture = DrawQuad::Picture::Ring;
      } else if (name == "Frame") {
        quad.picture = DrawQuad::Picture::Frame;
      } else {
        if (unknownNames_.insert(name).second) Log::Warning("Unknown named glyph \"" + name + "\" is not drawn");
        return;
      }
      break;
    }
  }
  quad.pixels = pixels;
  quad.color = image.color.WithAlpha(alpha);
  quad.cornerRadius = image.sprite.cornerRadius * pixelsPerUnit;
  quad.fillAmount = image.fillAmount();
  quad.fillMethod = image.fillMethod;
  quad.fillClockwise = image.fillClockwise;
  list_.ui.emplace_back(std::move(quad));
}

void DrawListBuilder::AddText(const Text& text, const Rect& reference, const Placement& placement,
                              float groupAlpha) {
  const float alpha = std::clamp(text.DrawnAlpha(groupAlpha), 0.0f, 1.0f);
  if (alpha <= 0 || text.text.empty()) return;
  list_.ui.emplace_back(DrawText{.text = text.text,
                                 .pixels = placement.Apply(reference),
                                 .layoutSize = {reference.width, reference.height},
                                 .scale = placement.scale,
                                 .fontSize = text.fontSize * std::abs(text.transform().lossyScale().y),
                                 .bold = text.bold,
                                 .color = text.color.WithAlpha(alpha),
                                 .alignment = text.alignment,
                                 .verticalAlignment = text.verticalAlignment});
}
