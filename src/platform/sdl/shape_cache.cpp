/*
 * Turns a shape description into triangles, paints them on an off-screen surface and keeps the
 * result as a texture for later frames. A request is first reduced to a key of quarter-pixel sizes
 * and packed colours, and the drawing is made from those reduced sizes, so equal keys mean equal
 * pixels. The triangle building is static and also works on its own, for shapes that get no
 * texture.
 */
#include "platform/sdl/shape_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/draw_list.h"

namespace {

// Edges fade over about a pixel, which reads as anti-aliased.
constexpr float kFeather = 1.25f;

// Nearby sizes share one key: 10.2 and 10.3 both give 41, which stands for 10.25 pixels.
int Quarters(float pixels) { return static_cast<int>(std::lround(pixels * 4)); }

// Clamping comes before the shifts, so a component above 1 cannot spill into the bits of its
// neighbour.
uint32_t PackRgba(Color c) {
  const auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

// The size stops at zero, but the origin still moves by the full amount.
Rect Inset(const Rect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

}  // namespace

// Mixes in each field that equality compares, so equal keys hash alike and keys differing in one
// field tend to spread.
size_t ShapeCache::KeyHash::operator()(const Key& key) const {
  size_t h = std::hash<uint32_t>()(key.rgba) ^ std::hash<uint32_t>()(key.fillRgba) * 31;
  for (int part : {static_cast<int>(key.kind), key.width, key.height, key.radius})
    h = h * 0x100000001B3ull ^ static_cast<size_t>(part);
  return h;
}

ShapeCache::ShapeCache(SDL_Renderer* renderer, size_t byteBudget)
    : renderer_(renderer), byteBudget_(byteBudget), textures_(byteBudget, [](GlyphTexture& shape) {
        // Entries for shapes that could not be made hold no texture, hence the test before
        // destroying.
        if (shape) SDL_DestroyTexture(shape.texture);
      }) {}

void ShapeCache::Build(const ShapeSpec& shape, const Rect& rect, UiMesh& mesh) {
  const float smaller = std::min(rect.width, rect.height);
  // The fade reaches 0.625 pixels inwards from each side, so on a shape one pixel wide the two
  // sides would cross; such thin shapes get a hard edge.
  const float feather = smaller >= 2 ? kFeather : 0;
  const float radius = shape.cornerRadius;
  switch (shape.kind) {
    case ShapeSpec::Kind::RoundedRectangle:
      mesh.AddConvex(UiMesh::RoundedRectOutline(rect, radius, UiMesh::CornerSegments(radius)), shape.color, feather);
      break;
    case ShapeSpec::Kind::Circle:
      mesh.AddConvex(UiMesh::EllipseOutline(rect, UiMesh::EllipseSegments(rect)), shape.color, feather);
      break;
    case ShapeSpec::Kind::Ring: {
      // Both outlines use the count of the outer one, because AddBand draws nothing when the point
      // counts differ.
      const int segments = UiMesh::EllipseSegments(rect);
      const Rect inner = Inset(rect, smaller * DrawQuad::kRingThickness);
      mesh.AddBand(UiMesh::EllipseOutline(rect, segments), UiMesh::EllipseOutline(inner, segments), shape.color, feather);
      // The fill stops where the ring's inner edge fades, so the two never overlap.
      if (shape.ringFill.a > 0)
        mesh.AddConvex(UiMesh::EllipseOutline(Inset(inner, feather / 2), segments), shape.ringFill, feather);
      break;
    }
    case ShapeSpec::Kind::Frame: {
      // Taking the thickness off the radius as well keeps inner and outer corners on the same
      // centre: radius 8 and thickness 3 give an inner radius of 5.
      const float thickness = smaller * DrawQuad::kFrameThickness;
      const int segments = UiMesh::CornerSegments(radius);
      mesh.AddBand(UiMesh::RoundedRectOutline(rect, radius, segments),
                   UiMesh::RoundedRectOutline(Inset(rect, thickness), std::max(0.0f, radius - thickness), segments),
                   shape.color, feather);
      break;
    }
  }
}

GlyphTexture ShapeCache::Texture(const ShapeSpec& shape) {
  // The fill colour counts only for rings; for other kinds it is 0, so a leftover ringFill does
  // not create a second texture of the same shape.
  Key key{shape.kind, Quarters(shape.width), Quarters(shape.height), Quarters(shape.cornerRadius),
          PackRgba(shape.color), shape.kind == ShapeSpec::Kind::Ring ? PackRgba(shape.ringFill) : 0};
  // Sizes that round to zero quarters, such as 0.1 pixel, have nothing to draw and take no entry.
  if (key.width <= 0 || key.height <= 0) return {};
  if (const GlyphTexture* found = textures_.Find(key)) return *found;
  ShapeSpec snapped = shape;
  snapped.width = key.width / 4.0f;
  snapped.height = key.height / 4.0f;
  snapped.cornerRadius = key.radius / 4.0f;
  // Four bytes per pixel, margins included: a 10.25 by 10.25 shape takes 13 by 13 pixels, or 676
  // bytes.
  const size_t bytes = (static_cast<size_t>(std::ceil(snapped.width)) + 2 * kMargin) *
                       (static_cast<size_t>(std::ceil(snapped.height)) + 2 * kMargin) * 4;
  // One huge shape must not push everything else out; the caller draws it directly.
  if (bytes > byteBudget_ / 4) return {};
  // A shape that failed is kept empty too, so it is not tried again every frame.
  return textures_.Insert(key, Rasterise(snapped), bytes + sizeof(Key));
}

GlyphTexture ShapeCache::Rasterise(const ShapeSpec& shape) {
  const int width = static_cast<int>(std::ceil(shape.width)) + 2 * kMargin;
  const int height = static_cast<int>(std::ceil(shape.height)) + 2 * kMargin;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  GlyphTexture texture;
  if (SDL_Renderer* raster = SDL_CreateSoftwareRenderer(surface)) {
    // The triangles do not overlap, so writing straight colour and alpha is exact.
    SDL_SetRenderDrawBlendMode(raster, SDL_BLENDMODE_NONE);
    UiMesh mesh;
    Build(shape, {static_cast<float>(kMargin), static_cast<float>(kMargin), shape.width, shape.height}, mesh);
    mesh.Draw(raster, nullptr);
    // SDL may queue draw commands, so they must reach the surface before its pixels are copied.
    SDL_RenderFlush(raster);
    SDL_DestroyRenderer(raster);
    // The texture belongs to the cache's own renderer, not the temporary one, and holds a copy of
    // the pixels, so the surface can be freed afterwards.
    texture = {SDL_CreateTextureFromSurface(renderer_, surface), width, height};
  }
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
  return texture;
}
