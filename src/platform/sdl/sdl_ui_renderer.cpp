#include "platform/sdl/sdl_ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/feedback_player.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sdl/letterbox.h"
#include "platform/ui/text.h"

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Whole pixels whose centres lie inside `r`, so touching rectangles neither overlap
// nor leave a gap.
SDL_Rect Snap(const Rect& r) {
  const int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
  return {left, top, static_cast<int>(std::lround(r.x + r.width)) - left,
          static_cast<int>(std::lround(r.y + r.height)) - top};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool Overlaps(const Rect& a, const Rect& b) {
  const Rect common = Intersection(a, b);
  return common.width > 0 && common.height > 0;
}

bool IsRadial(const Image& image) { return image.fillMethod == FillMethod::Radial360; }

// A linear fill measured on `full` applied to a picture drawn at `target`, which may
// stick out of `full` (a shape's soft edge): edges the fill does not cut reach the
// target's edges.
Rect FillWithin(const Rect& filled, const Rect& full, const Rect& target) {
  constexpr float kSame = 1e-3f;
  float left = filled.x, top = filled.y, right = filled.x + filled.width, bottom = filled.y + filled.height;
  if (std::abs(left - full.x) < kSame) left = std::min(left, target.x);
  if (std::abs(top - full.y) < kSame) top = std::min(top, target.y);
  if (std::abs(right - (full.x + full.width)) < kSame) right = std::max(right, target.x + target.width);
  if (std::abs(bottom - (full.y + full.height)) < kSame) bottom = std::max(bottom, target.y + target.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

Rect SdlUiRenderer::Placement::Apply(const Rect& rect) const {
  const Vec2 corner = Apply(rect.Min());
  return {corner.x, corner.y, rect.width * scale, rect.height * scale};
}

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer) : renderer_(renderer), glyphs_(renderer), shapes_(renderer) {}

void SdlUiRenderer::DrawFrame(const Scene& scene, int width, int height) {
  ++frame_;
  const Letterbox box = Letterbox::ForOutput(width, height);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color bars = ToSdl(kBarColor);
  SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, bars.a);
  SDL_RenderClear(renderer_);

  const SDL_Rect canvas = Snap({box.left, box.top, box.CanvasWidth(), box.CanvasHeight()});
  canvas_ = {static_cast<float>(canvas.x), static_cast<float>(canvas.y), static_cast<float>(canvas.w),
             static_cast<float>(canvas.h)};
  FillRect(canvas_, kCanvasColor);
  ClipToCanvas();
  for (const Transform* root : scene.roots()) DrawTree(*root, {box.scale, {box.left, box.top}});
  SDL_RenderSetClipRect(renderer_, nullptr);

  // Layouts of labels that were not drawn this frame are dropped.
  std::erase_if(layouts_, [&](const auto& entry) { return entry.second.frame != frame_; });
}

SdlUiRenderer::Placement SdlUiRenderer::WithFeedback(const GameObject& object, Placement placement) {
  for (const FeedbackPlayer* feedback : object.GetComponents<FeedbackPlayer>()) {
    const float scale = std::max(0.0f, feedback->ScaleMultiplier());
    Vec2 offset = feedback->PositionOffset();
    if (scale == 1 && offset == Vec2{}) continue;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const Vec2 centre = rect ? rect->Centre() : object.transform().position().XY();
    const Vec3 lossy = object.transform().lossyScale();
    offset = {offset.x * lossy.x, offset.y * lossy.y};  // a shake is in the object's own units
    // Scale about the centre, shift, then whatever the parents' effects do.
    placement.offset = placement.Apply(centre * (1 - scale) + offset);
    placement.scale *= scale;
  }
  return placement;
}

void SdlUiRenderer::DrawTree(const Transform& node, Placement placement) {
  const GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  placement = WithFeedback(object, placement);
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
    const Rect world = rect->WorldRect();
    const Rect pixels = placement.Apply(world);
    const Vec3 lossy = object.transform().lossyScale();
    if (Overlaps(pixels, canvas_)) {
      for (const auto& component : object.components()) {
        if (!component->enabled() || component->IsDestroyRequested()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
          DrawImage(*image, pixels, placement.scale * std::min(std::abs(lossy.x), std::abs(lossy.y)));
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
          DrawText(*text, world, placement);
        }
      }
    }
  }
  for (const Transform* child : node.children()) DrawTree(*child, placement);
}

void SdlUiRenderer::DrawImage(const Image& image, const Rect& pixels, float pixelsPerUnit) {
  const float alpha = std::clamp(image.DrawnAlpha(), 0.0f, 1.0f);
  if (alpha <= 0 || image.fillAmount() <= 0) return;
  const Color color = image.color.WithAlpha(alpha);
  switch (image.sprite.kind) {
    case Sprite::Kind::Rectangle:
      if (IsRadial(image)) {
        mesh_.Clear();
        mesh_.AddQuad(pixels, color);
        DrawFilledMesh(image, pixels, nullptr);
      } else {
        FillRect(image.FilledRect(pixels), color);
      }
      break;
    case Sprite::Kind::RoundedRectangle:
    case Sprite::Kind::NamedGlyph:
      if (const std::optional<ShapeSpec> shape = ShapeFor(image, pixels, pixelsPerUnit, color))
        DrawShape(image, pixels, *shape);
      break;
    case Sprite::Kind::Glyph:
      DrawGlyphImage(image, pixels, color);
      break;
  }
}

std::optional<ShapeSpec> SdlUiRenderer::ShapeFor(const Image& image, const Rect& pixels, float pixelsPerUnit,
                                                 Color color) {
  ShapeSpec shape{ShapeSpec::Kind::RoundedRectangle, pixels.width, pixels.height,
                  image.sprite.cornerRadius * pixelsPerUnit, color};
  if (image.sprite.kind == Sprite::Kind::RoundedRectangle) return shape;
  const std::string& name = image.sprite.glyph;
  if (name == "Circle") {
    shape.kind = ShapeSpec::Kind::Circle;
  } else if (name == "Ring") {
    shape.kind = ShapeSpec::Kind::Ring;
  } else if (name == "Frame") {
    shape.kind = ShapeSpec::Kind::Frame;
  } else {
    if (unknownNames_.insert(name).second) Log::Warning("Unknown named glyph \"" + name + "\" is not drawn");
    return std::nullopt;
  }
  return shape;
}

void SdlUiRenderer::DrawShape(const Image& image, const Rect& pixels, const ShapeSpec& shape) {
  if (const GlyphTexture picture = shapes_.Texture(shape)) {
    const SDL_Rect at = Snap(pixels);
    const float margin = ShapeCache::kMargin;
    DrawPicture(image, pixels, picture,
                {at.x - margin, at.y - margin, static_cast<float>(picture.width), static_cast<float>(picture.height)},
                1);  // the colour's alpha is in the texture
    return;
  }
  mesh_.Clear();
  ShapeCache::Build(shape, pixels, mesh_);
  DrawFilledMesh(image, pixels, nullptr);
}

void SdlUiRenderer::DrawGlyphImage(const Image& image, const Rect& pixels, Color color) {
  const std::vector<GlyphRun> runs = glyphs_.SplitRuns(image.sprite.glyph, false);
  float width = 0;
  for (const GlyphRun& run : runs) width += glyphs_.Width(run);
  if (width <= 0) return;
  // As large as the rectangle allows, keeping the glyphs' aspect, centred.
  const float height = std::min(pixels.height, pixels.width / width);
  const Vec2 centre = pixels.Centre();
  float x = centre.x - width * height / 2;
  const float y = centre.y - height / 2;
  for (const GlyphRun& run : runs) {
    if (const GlyphTexture glyph = glyphs_.Texture(run, height, color))
      DrawPicture(image, pixels, glyph, {x, y, glyph.width * height / glyph.height, height}, color.a);
    x += glyphs_.Width(run) * height;
  }
}

void SdlUiRenderer::DrawPicture(const Image& image, const Rect& pixels, const GlyphTexture& picture,
                                const Rect& target, float alpha) {
  if (image.fillAmount() >= 1) {
    CopyTexture(picture, nullptr, target, alpha);
  } else if (IsRadial(image)) {
    mesh_.Clear();
    mesh_.AddQuad(target, Color::White().WithAlpha(alpha));
    DrawFilledMesh(image, pixels, picture.texture);
  } else {
    // The same share of the texture as of the picture, so the cut does not squeeze it.
    const Rect visible = Intersection(target, FillWithin(image.FilledRect(pixels), pixels, target));
    if (visible.width <= 0 || visible.height <= 0) return;
    const float u = picture.width / target.width, v = picture.height / target.height;
    const SDL_Rect source =
        Snap({(visible.x - target.x) * u, (visible.y - target.y) * v, visible.width * u, visible.height * v});
    if (source.w > 0 && source.h > 0) CopyTexture(picture, &source, visible, alpha);
  }
}

void SdlUiRenderer::DrawFilledMesh(const Image& image, const Rect& pixels, SDL_Texture* texture) {
  if (image.fillAmount() < 1) {
    if (IsRadial(image)) {
      mesh_.ClipToSector(pixels.Centre(), image.fillAmount() * 360, image.fillClockwise);
    } else {
      mesh_.ClipToRect(image.FilledRect(pixels));
    }
  }
  if (texture) SDL_SetTextureAlphaMod(texture, 255);  // the vertices carry the alpha
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  mesh_.Draw(renderer_, texture);
}

const TextLayout& SdlUiRenderer::LayoutFor(const Text& text, float fontSize, const Rect& world) {
  CachedLayout& cached = layouts_[&text];
  if (cached.frame == 0 || cached.text != text.text || cached.bold != text.bold || cached.fontSize != fontSize ||
      cached.width != world.width || cached.height != world.height) {
    cached.text = text.text;
    cached.bold = text.bold;
    cached.fontSize = fontSize;
    cached.width = world.width;
    cached.height = world.height;
    cached.layout = TextLayout(glyphs_, text.text, text.bold, fontSize, world.width, world.height);
  }
  cached.frame = frame_;
  return cached.layout;
}

void SdlUiRenderer::DrawText(const Text& text, const Rect& world, const Placement& placement) {
  const float alpha = std::clamp(text.DrawnAlpha(), 0.0f, 1.0f);
  if (alpha <= 0 || text.text.empty()) return;
  const TextLayout& layout = LayoutFor(text, text.fontSize * std::abs(text.transform().lossyScale().y), world);
  if (layout.lines().empty()) return;
  const Rect pixels = placement.Apply(world);
  if (!ClipTo(pixels)) return;
  const float lineHeight = layout.lineHeight() * placement.scale;
  float y = pixels.y;
  const float spare = pixels.height - layout.Height() * placement.scale;
  if (text.verticalAlignment == TextVerticalAlignment::Middle) y += spare / 2;
  if (text.verticalAlignment == TextVerticalAlignment::Bottom) y += spare;
  for (const TextLine& line : layout.lines()) {
    const float width = line.width * placement.scale;
    float x = pixels.x;
    if (text.alignment == TextAlignment::Centre) x += (pixels.width - width) / 2;
    if (text.alignment == TextAlignment::Right) x += pixels.width - width;
    for (const GlyphRun& run : line.runs) {
      // Emoji keep their own colours.
      const Color tint = run.face == GlyphFace::Emoji ? Color::White() : text.color;
      const GlyphTexture glyph = glyphs_.Texture(run, lineHeight, tint);
      if (!glyph) {
        x += glyphs_.Width(run) * lineHeight;
        continue;
      }
      const Rect target{x, y, glyph.width * lineHeight / glyph.height, lineHeight};
      CopyTexture(glyph, nullptr, target, alpha);
      x += target.width;
    }
    y += lineHeight;
  }
  ClipToCanvas();
}

void SdlUiRenderer::CopyTexture(const GlyphTexture& picture, const SDL_Rect* source, const Rect& target,
                                float alpha) {
  const SDL_Rect snapped = Snap(target);
  if (snapped.w <= 0 || snapped.h <= 0) return;
  SDL_SetTextureAlphaMod(picture.texture, Channel(alpha));
  SDL_RenderCopy(renderer_, picture.texture, source, &snapped);
}

void SdlUiRenderer::FillRect(const Rect& pixels, Color color) {
  const SDL_Rect snapped = Snap(pixels);
  if (snapped.w <= 0 || snapped.h <= 0) return;
  const SDL_Color c = ToSdl(color);
  // Blending costs the software renderer over ten times as much as a plain fill.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &snapped);
}

bool SdlUiRenderer::ClipTo(const Rect& pixels) {
  const SDL_Rect clip = Snap(Intersection(pixels, canvas_));
  if (clip.w <= 0 || clip.h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

void SdlUiRenderer::ClipToCanvas() {
  const SDL_Rect clip = Snap(canvas_);
  SDL_RenderSetClipRect(renderer_, &clip);
}
