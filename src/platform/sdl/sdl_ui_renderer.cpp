#include "platform/sdl/sdl_ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>
#include <vector>

#include "platform/render/change_bounds.h"
#include "platform/render/dirty_regions.h"
#include "platform/render/letterbox.h"

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_Rect Snap(const Rect& r) {
  const Rect whole = SnapToPixels(r);
  return {static_cast<int>(whole.x), static_cast<int>(whole.y), static_cast<int>(whole.width),
          static_cast<int>(whole.height)};
}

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

ShapeSpec::Kind ShapeKind(DrawQuad::Picture picture) {
  switch (picture) {
    case DrawQuad::Picture::Circle: return ShapeSpec::Kind::Circle;
    case DrawQuad::Picture::Ring: return ShapeSpec::Kind::Ring;
    case DrawQuad::Picture::Frame: return ShapeSpec::Kind::Frame;
    default: return ShapeSpec::Kind::RoundedRectangle;
  }
}

// The world starts with an opaque picture over the whole canvas (its ground), so the
// canvas need not be filled first.
bool CoversCanvas(const DrawList& list) {
  if (list.world.empty()) return false;
  const auto* first = std::get_if<DrawQuad>(&list.world.front());
  return first && first->picture == DrawQuad::Picture::Rectangle && first->color.a >= 1 && first->fillAmount >= 1 &&
         first->pixels.Intersect(list.canvas) == list.canvas;
}

}  // namespace

size_t SdlUiRenderer::LayoutKeyHash::operator()(const LayoutKey& key) const {
  size_t hash = std::hash<std::string>()(key.text) ^ key.bold;
  for (float value : {key.fontSize, key.width, key.height}) hash = hash * 31 + std::hash<float>()(value);
  return hash;
}

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer) : renderer_(renderer), glyphs_(renderer), shapes_(renderer) {}

void SdlUiRenderer::DrawFrame(const DrawList& list) {
  shownValid_ = false;
  DrawRegions(list, {{0, 0, static_cast<float>(list.output.width), static_cast<float>(list.output.height)}});
}

std::vector<Rect> SdlUiRenderer::DrawChanges(const DrawList& list) {
  DirtyRegions changed({0, 0, static_cast<float>(list.output.width), static_cast<float>(list.output.height)});
  if (!shownValid_ || list.output != shown_.output || list.canvas != shown_.canvas ||
      list.ui.size() != shown_.ui.size() || list.world != shown_.world) {
    changed.AddAll();
    DrawRegions(list, changed.Regions());
    shown_ = list;
    shownValid_ = true;
    return changed.Regions();
  }
  differing_.clear();
  for (size_t i = 0; i < list.ui.size(); ++i)
    if (list.ui[i] != shown_.ui[i]) differing_.push_back(i);
  // Under an opaque lid in both frames (a glow on a locked tile), a command changes no
  // pixel. Looking for the lid costs a walk of the list, worth it for a few changes only.
  constexpr size_t kMostLookedUnder = 16;
  const bool lookUnder = differing_.size() <= kMostLookedUnder;
  for (const size_t i : differing_) {
    if (lookUnder && OcclusionCuller::HiddenAt(list, i) && OcclusionCuller::HiddenAt(shown_, i)) continue;
    AddChange(shown_.ui[i], list.ui[i], changed);
  }
  // The rest of the list is the same: only what differs is copied.
  for (const size_t i : differing_) shown_.ui[i] = list.ui[i];
  if (!changed.Empty()) DrawRegions(list, changed.Regions());
  return changed.Regions();
}

void SdlUiRenderer::DrawRegions(const DrawList& list, const std::vector<Rect>& regions) {
  ++frame_;
  canvas_ = list.canvas;
  const std::vector<bool>& hidden = culler_.Hidden(list, regions);
  const float width = static_cast<float>(list.output.width), height = static_cast<float>(list.output.height);
  const float right = canvas_.x + canvas_.width, bottom = canvas_.y + canvas_.height;
  for (const Rect& region : regions) {
    region_ = region;  // whole pixels within the output
    const SDL_Rect clip = Snap(region_);
    SDL_RenderSetClipRect(renderer_, &clip);
    // Each pixel is filled once: the bars around the canvas, the canvas where nothing covers it.
    for (const Rect& bar : {Rect{0, 0, width, canvas_.y}, Rect{0, bottom, width, height - bottom},
                            Rect{0, canvas_.y, canvas_.x, canvas_.height}, Rect{right, canvas_.y, width - right, canvas_.height}})
      FillRect(bar, kBarColor);
    if (ClipTo(canvas_)) {
      if (!culler_.CanvasHidden()) {
        if (!CoversCanvas(list)) FillRect(canvas_, kCanvasColor);
        DrawWorld(list);
      }
      for (size_t i = 0; i < list.ui.size(); ++i)
        if (!hidden[i] && DrawBounds(list.ui[i]).Overlaps(region_)) DrawUncovered(list.ui[i], culler_.CoveredParts()[i]);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  // Layouts of labels that were not drawn this frame are dropped.
  std::erase_if(layouts_, [&](const auto& entry) { return entry.second.frame != frame_; });
}
void SdlUiRenderer::DrawUncovered(const DrawCommand& command, const Rect& covered) {
  const auto draw = [&] { std::visit([this](const auto& c) { Draw(c); }, command); };
  if (covered.width <= 0) {
    draw();
    return;
  }
  // Drawn once for each part around the covered rectangle, clipped to it.
  const Rect region = region_;
  const Rect bounds = OutwardToPixels(DrawBounds(command));
  for (const Rect& part : OcclusionCuller::Around(bounds, covered.Intersect(bounds))) {
    region_ = part.Intersect(region);
    if (ClipTo(canvas_)) draw();
  }
  region_ = region;
  ClipTo(canvas_);
}

void SdlUiRenderer::DrawWorld(const DrawList& list) {
  for (const WorldCommand& command : list.world) {
    if (const auto* mesh = std::get_if<DrawMesh>(&command)) {
      Draw(*mesh);
    } else if (const auto* quad = std::get_if<DrawQuad>(&command)) {
      if (DrawBounds(*quad).Overlaps(region_)) Draw(*quad);
    } else {
      const DrawText& text = std::get<DrawText>(command);
      if (text.pixels.Overlaps(region_)) Draw(text);
    }
  }
}

void SdlUiRenderer::Draw(const DrawMesh& mesh) {
  if (mesh.kind == DrawMesh::Kind::Lines) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i + 1 < mesh.vertices.size(); i += 2) {
      const Vec2 a = mesh.vertices[i].pixel, b = mesh.vertices[i + 1].pixel;
      const SDL_Color c = ToSdl(mesh.vertices[i].color);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      // Wide lines are drawn side by side across their run.
      const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
      for (int k = 0; k < mesh.lineWidth; ++k) {
        const float shift = k - (mesh.lineWidth - 1) * 0.5f;
        const Vec2 offset = steep ? Vec2{shift, 0} : Vec2{0, shift};
        // Whole-pixel ends, so every renderer walks the same pixels.
        SDL_RenderDrawLine(renderer_, static_cast<int>(std::lround(a.x + offset.x)), static_cast<int>(std::lround(a.y + offset.y)),
                           static_cast<int>(std::lround(b.x + offset.x)), static_cast<int>(std::lround(b.y + offset.y)));
      }
    }
    return;
  }
  mesh_.Clear();
  bool opaque = true;
  if (mesh.kind == DrawMesh::Kind::Polygon) {
    if (mesh.vertices.size() < 3) return;
    std::vector<Vec2> outline;
    outline.reserve(mesh.vertices.size());
    for (const DrawVertex& v : mesh.vertices) outline.push_back(v.pixel);
    const Color color = mesh.vertices.front().color;
    // Cut into horizontal slices, so the rasteriser pays for little more than the polygon.
    mesh_.AddConvex(outline, color, 0);
    opaque = color.a >= 1;
  } else {
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
      const auto corner = [&](size_t k) { return UiVertex{mesh.vertices[k].pixel, mesh.vertices[k].color, {}}; };
      mesh_.AddTriangle(corner(i), corner(i + 1), corner(i + 2));
      for (size_t k = i; k < i + 3; ++k) opaque = opaque && mesh.vertices[k].color.a >= 1;
    }
  }
  // Blending costs the software renderer over ten times as much as a plain fill.
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  mesh_.Draw(renderer_, nullptr);
}

void SdlUiRenderer::Draw(const DrawQuad& quad) {
  switch (quad.picture) {
    case DrawQuad::Picture::Rectangle:
      if (quad.IsRadial()) {
        mesh_.Clear();
        mesh_.AddQuad(quad.pixels, quad.color);
        DrawFilledMesh(quad, nullptr);
      } else {
        FillRect(quad.FilledPixels(), quad.color);
      }
      break;
    case DrawQuad::Picture::RoundedRectangle:
    case DrawQuad::Picture::Circle:
    case DrawQuad::Picture::Ring:
    case DrawQuad::Picture::Frame:
      DrawShape(quad, {ShapeKind(quad.picture), quad.pixels.width, quad.pixels.height, quad.cornerRadius, quad.color,
                       quad.ringFill});
      break;
    case DrawQuad::Picture::Glyph:
      DrawGlyph(quad);
      break;
  }
}

void SdlUiRenderer::DrawShape(const DrawQuad& quad, const ShapeSpec& shape) {
  if (const GlyphTexture picture = shapes_.Texture(shape)) {
    const SDL_Rect at = Snap(quad.pixels);
    const float margin = ShapeCache::kMargin;
    const Rect target{at.x - margin, at.y - margin, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    if (shape.kind == ShapeSpec::Kind::RoundedRectangle && shape.color.a >= 1 && quad.fillAmount >= 1) {
      DrawOpaqueRoundedRectangle(picture, target, shape);
    } else {
      DrawPicture(quad, picture, target, 1);  // the colour's alpha is in the texture
    }
    return;
  }
  mesh_.Clear();
  ShapeCache::Build(shape, quad.pixels, mesh_);
  DrawFilledMesh(quad, nullptr);
}

void SdlUiRenderer::DrawOpaqueRoundedRectangle(const GlyphTexture& picture, const Rect& target, const ShapeSpec& shape) {
  // Blending costs the software renderer many times a plain fill: only the corners and the
  // soft edges are copied from the texture, the opaque inside is filled.
  const int w = picture.width, h = picture.height;
  const int edge = ShapeCache::kMargin + 2;
  const int corner = static_cast<int>(std::ceil(std::min(shape.cornerRadius, std::min(shape.width, shape.height) / 2))) + edge;
  // Nine copies cost more than one blend of a small shape.
  constexpr int kLeastFilledArea = 64 * 64;
  if (w <= 2 * corner || h <= 2 * corner || (w - 2 * corner) * (h - 2 * corner) < kLeastFilledArea) {
    CopyTexture(picture, nullptr, target, 1);
    return;
  }
  const auto copy = [&](int x, int y, int cw, int ch) {
    const SDL_Rect source{x, y, cw, ch};
    CopyTexture(picture, &source, {target.x + x, target.y + y, static_cast<float>(cw), static_cast<float>(ch)}, 1);
  };
  const int inner = w - 2 * corner, innerHeight = h - 2 * corner;
  copy(0, 0, corner, corner);
  copy(w - corner, 0, corner, corner);
  copy(0, h - corner, corner, corner);
  copy(w - corner, h - corner, corner, corner);
  copy(corner, 0, inner, edge);
  copy(corner, h - edge, inner, edge);
  copy(0, corner, edge, innerHeight);
  copy(w - edge, corner, edge, innerHeight);
  // The inside is opaque in the texture too: copied without blending, which costs the
  // software renderer less than a fill of the same size.
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
  copy(edge, corner, w - 2 * edge, innerHeight);
  copy(corner, edge, inner, corner - edge);
  copy(corner, h - corner, inner, corner - edge);
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
}

void SdlUiRenderer::DrawGlyph(const DrawQuad& quad) {
  const std::vector<GlyphRun> runs = glyphs_.SplitRuns(quad.glyph, false);
  float width = 0;
  for (const GlyphRun& run : runs) width += glyphs_.Width(run);
  if (width <= 0) return;
  // As large as the rectangle allows, keeping the glyphs' aspect, centred.
  const Rect& pixels = quad.pixels;
  const float height = std::min(pixels.height, pixels.width / width);
  const Vec2 centre = pixels.Centre();
  float x = centre.x - width * height / 2;
  const float y = centre.y - height / 2;
  for (const GlyphRun& run : runs) {
    if (const GlyphTexture glyph = glyphs_.Texture(run, height, quad.color)) {
      const Rect target{x, y, glyph.width * height / glyph.height, height};
      if (quad.fillAmount >= 1) {
        CopyGlyph(run, height, quad.color, target, quad.color.a, &quad);
      } else {
        DrawPicture(quad, glyph, target, quad.color.a);
      }
    }
    x += glyphs_.Width(run) * height;
  }
}

void SdlUiRenderer::DrawPicture(const DrawQuad& quad, const GlyphTexture& picture, const Rect& target, float alpha) {
  if (quad.fillAmount >= 1) {
    CopyTexture(picture, nullptr, target, alpha, &quad);
  } else if (quad.IsRadial()) {
    mesh_.Clear();
    mesh_.AddQuad(target, Color::White().WithAlpha(alpha));
    DrawFilledMesh(quad, picture.texture);
  } else {
    // The same share of the texture as of the picture, so the cut does not squeeze it.
    const Rect visible = target.Intersect(FillWithin(quad.FilledPixels(), quad.pixels, target));
    if (visible.width <= 0 || visible.height <= 0) return;
    const float u = picture.width / target.width, v = picture.height / target.height;
    const SDL_Rect source =
        Snap({(visible.x - target.x) * u, (visible.y - target.y) * v, visible.width * u, visible.height * v});
    if (source.w > 0 && source.h > 0) CopyTexture(picture, &source, visible, alpha);
  }
}

void SdlUiRenderer::DrawFilledMesh(const DrawQuad& quad, SDL_Texture* texture) {
  if (quad.fillAmount < 1) {
    if (quad.IsRadial()) {
      mesh_.ClipToSector(quad.pixels.Centre(), quad.fillAmount * 360, quad.fillClockwise);
    } else {
      mesh_.ClipToRect(quad.FilledPixels());
    }
  }
  if (texture) SDL_SetTextureAlphaMod(texture, 255);  // the vertices carry the alpha
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  mesh_.Draw(renderer_, texture);
}

const TextLayout& SdlUiRenderer::LayoutFor(const DrawText& text) {
  auto [entry, added] = layouts_.try_emplace(
      LayoutKey{text.text, text.bold, text.fontSize, text.layoutSize.x, text.layoutSize.y});
  CachedLayout& cached = entry->second;
  if (added)
    cached.layout = TextLayout(glyphs_, text.text, text.bold, text.fontSize, text.layoutSize.x, text.layoutSize.y);
  cached.frame = frame_;
  return cached.layout;
}

void SdlUiRenderer::Draw(const DrawText& text) {
  const TextLayout& layout = LayoutFor(text);
  if (layout.lines().empty()) return;
  const Rect& pixels = text.pixels;
  if (!ClipTo(pixels)) return;
  const float lineHeight = layout.lineHeight() * text.scale;
  float y = pixels.y;
  const float spare = pixels.height - layout.Height() * text.scale;
  if (text.verticalAlignment == TextVerticalAlignment::Middle) y += spare / 2;
  if (text.verticalAlignment == TextVerticalAlignment::Bottom) y += spare;
  for (const TextLine& line : layout.lines()) {
    const float width = line.width * text.scale;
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
      CopyGlyph(run, lineHeight, tint, target, text.color.a);
      x += target.width;
    }
    y += lineHeight;
  }
  ClipToCanvas();
}

void SdlUiRenderer::CopyTexture(const GlyphTexture& picture, const SDL_Rect* source, const Rect& target,
                                float alpha, const DrawQuad* quad) {
  const SDL_Rect snapped = Snap(target);
  if (snapped.w <= 0 || snapped.h <= 0) return;
  const bool turned = quad && quad->angle != 0;
  // A copy the region clips away wholly still costs the renderer its set-up: most pieces
  // of a rounded rectangle, when only a strip beside it is drawn again.
  if (!turned && !SnapToPixels(target).Overlaps(region_)) return;
  SDL_SetTextureAlphaMod(picture.texture, Channel(alpha));
  const bool additive = quad && quad->additive;
  if (additive) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_ADD);
  if (turned) {
    // About the quad's centre, which a glyph narrower than its rectangle shares.
    const Vec2 centre = quad->pixels.Centre();
    const SDL_Point pivot{static_cast<int>(std::lround(centre.x)) - snapped.x,
                          static_cast<int>(std::lround(centre.y)) - snapped.y};
    SDL_RenderCopyEx(renderer_, picture.texture, source, &snapped, quad->angle, &pivot, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopy(renderer_, picture.texture, source, &snapped);
  }
  if (additive) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
}

void SdlUiRenderer::CopyGlyph(const GlyphRun& run, float pixelHeight, Color tint, const Rect& target, float alpha,
                              const DrawQuad* quad) {
  const SDL_Rect snapped = Snap(target);
  if (const GlyphTexture sized = glyphs_.SizedTexture(run, pixelHeight, tint, snapped.w, snapped.h))
    CopyTexture(sized, nullptr, target, alpha, quad);
}

void SdlUiRenderer::FillRect(const Rect& pixels, Color color) {
  const SDL_Rect snapped = Snap(pixels);
  if (snapped.w <= 0 || snapped.h <= 0 || !SnapToPixels(pixels).Overlaps(region_)) return;
  const SDL_Color c = ToSdl(color);
  // Blending costs the software renderer over ten times as much as a plain fill.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &snapped);
}

bool SdlUiRenderer::ClipTo(const Rect& pixels) {
  const SDL_Rect clip = Snap(pixels.Intersect(canvas_).Intersect(region_));
  if (clip.w <= 0 || clip.h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

void SdlUiRenderer::ClipToCanvas() { ClipTo(canvas_); }
