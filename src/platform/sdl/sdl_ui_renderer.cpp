#include "platform/sdl/sdl_ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/feedback_player.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/letterbox.h"
#include "platform/text.h"

namespace {

// Shape edges fade over this many pixels, which reads as anti-aliased.
constexpr float kFeather = 1.25f;
// Named outlines, as shares of the rectangle's smaller side.
constexpr float kRingThickness = 1.0f / 8, kFrameThickness = 1.0f / 16;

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

Rect Inset(const Rect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

bool IsRadial(const Image& image) { return image.fillMethod == FillMethod::Radial360; }

void CopyTexture(SDL_Renderer* renderer, const GlyphTexture& glyph, const SDL_Rect* source, const Rect& target,
                 Color color) {
  const SDL_Rect snapped = Snap(target);
  if (snapped.w <= 0 || snapped.h <= 0) return;
  SDL_SetTextureColorMod(glyph.texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(glyph.texture, Channel(color.a));
  SDL_RenderCopy(renderer, glyph.texture, source, &snapped);
}

}  // namespace

Rect SdlUiRenderer::Placement::Apply(const Rect& rect) const {
  const Vec2 corner = Apply(rect.Min());
  return {corner.x, corner.y, rect.width * scale, rect.height * scale};
}

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer) : renderer_(renderer), glyphs_(renderer) {}

void SdlUiRenderer::DrawFrame(const Scene& scene, int width, int height) {
  ++frame_;
  const Letterbox box = Letterbox::ForOutput(width, height);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
        DrawMesh(image, pixels, nullptr);
      } else {
        FillRect(image.FilledRect(pixels), color);
      }
      break;
    case Sprite::Kind::RoundedRectangle:
    case Sprite::Kind::NamedGlyph:
      DrawShape(image, pixels, pixelsPerUnit, color);
      break;
    case Sprite::Kind::Glyph:
      DrawGlyphImage(image, pixels, color);
      break;
  }
}

void SdlUiRenderer::DrawShape(const Image& image, const Rect& pixels, float pixelsPerUnit, Color color) {
  const float smaller = std::min(pixels.width, pixels.height);
  const float feather = smaller >= 2 ? kFeather : 0;
  const float radius = image.sprite.cornerRadius * pixelsPerUnit;
  const std::string& name = image.sprite.glyph;
  mesh_.Clear();
  if (image.sprite.kind == Sprite::Kind::RoundedRectangle) {
    mesh_.AddConvex(UiMesh::RoundedRectOutline(pixels, radius, UiMesh::CornerSegments(radius)), color, feather);
  } else if (name == "Circle") {
    mesh_.AddConvex(UiMesh::EllipseOutline(pixels, UiMesh::EllipseSegments(pixels)), color, feather);
  } else if (name == "Ring") {
    const int segments = UiMesh::EllipseSegments(pixels);
    mesh_.AddBand(UiMesh::EllipseOutline(pixels, segments),
                  UiMesh::EllipseOutline(Inset(pixels, smaller * kRingThickness), segments), color, feather);
  } else if (name == "Frame") {
    const float thickness = smaller * kFrameThickness;
    const int segments = UiMesh::CornerSegments(radius);
    mesh_.AddBand(UiMesh::RoundedRectOutline(pixels, radius, segments),
                  UiMesh::RoundedRectOutline(Inset(pixels, thickness), std::max(0.0f, radius - thickness), segments),
                  color, feather);
  } else {
    if (unknownNames_.insert(name).second) Log::Warning("Unknown named glyph \"" + name + "\" is not drawn");
    return;
  }
  DrawMesh(image, pixels, nullptr);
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
  const Rect filled = image.FilledRect(pixels);
  for (const GlyphRun& run : runs) {
    const float advance = glyphs_.Width(run) * height;
    const GlyphTexture glyph = glyphs_.Texture(run, height);
    if (glyph) {
      const Rect target{x, y, glyph.width * height / glyph.height, height};
      if (image.fillAmount() >= 1) {
        CopyTexture(renderer_, glyph, nullptr, target, color);
      } else if (IsRadial(image)) {
        mesh_.Clear();
        mesh_.AddQuad(target, color);
        DrawMesh(image, pixels, glyph.texture);
      } else if (const Rect visible = Intersection(target, filled); visible.width > 0 && visible.height > 0) {
        // The same share of the texture as of the picture, so the cut does not squeeze it.
        const float u = glyph.width / target.width, v = glyph.height / target.height;
        const SDL_Rect source = Snap({(visible.x - target.x) * u, (visible.y - target.y) * v, visible.width * u,
                                      visible.height * v});
        if (source.w > 0 && source.h > 0) CopyTexture(renderer_, glyph, &source, visible, color);
      }
    }
    x += advance;
  }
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
  const TextLayout& layout =
      LayoutFor(text, text.fontSize * std::abs(text.transform().lossyScale().y), world);
  if (layout.lines().empty()) return;
  const Rect pixels = placement.Apply(world);
  if (!ClipTo(pixels)) return;
  const float lineHeight = layout.lineHeight() * placement.scale;
  float y = pixels.y;
  const float spare = pixels.height - layout.Height() * placement.scale;
  if (text.verticalAlignment == TextVerticalAlignment::Middle) y += spare / 2;
  if (text.verticalAlignment == TextVerticalAlignment::Bottom) y += spare;
  const Color tint = text.color.WithAlpha(alpha), emoji = Color::White().WithAlpha(alpha);
  for (const TextLine& line : layout.lines()) {
    const float width = line.width * placement.scale;
    float x = pixels.x;
    if (text.alignment == TextAlignment::Centre) x += (pixels.width - width) / 2;
    if (text.alignment == TextAlignment::Right) x += pixels.width - width;
    for (const GlyphRun& run : line.runs) {
      const GlyphTexture glyph = glyphs_.Texture(run, lineHeight);
      if (!glyph) {
        x += glyphs_.Width(run) * lineHeight;
        continue;
      }
      const Rect target{x, y, glyph.width * lineHeight / glyph.height, lineHeight};
      CopyTexture(renderer_, glyph, nullptr, target, run.face == GlyphFace::Emoji ? emoji : tint);
      x += target.width;
    }
    y += lineHeight;
  }
  ClipToCanvas();
}

void SdlUiRenderer::DrawMesh(const Image& image, const Rect& pixels, SDL_Texture* texture) {
  if (image.fillAmount() < 1) {
    if (IsRadial(image)) {
      mesh_.ClipToSector(pixels.Centre(), image.fillAmount() * 360, image.fillClockwise);
    } else {
      mesh_.ClipToRect(image.FilledRect(pixels));
    }
  }
  if (mesh_.empty()) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh_.vertices().size());
  for (const UiVertex& v : mesh_.vertices())
    vertices.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
  // The vertices carry the tint; the texture's own modulation would apply it twice.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void SdlUiRenderer::FillRect(const Rect& pixels, Color color) {
  const SDL_Rect snapped = Snap(pixels);
  if (snapped.w <= 0 || snapped.h <= 0) return;
  const SDL_Color c = ToSdl(color);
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
