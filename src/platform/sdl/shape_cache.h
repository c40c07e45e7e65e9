#pragma once
// ShapeCache: rounded rectangles, circles, rings and frames rasterised once, with soft
// edges, into textures of a renderer, then drawn as plain copies. SDL's software
// renderer pays for every pixel of a triangle's bounding box, and more again for
// blending and colour interpolation, while a texture copy is the cheapest thing it
// draws. Shapes are rasterised by a private software renderer, so a window and a
// headless screenshot show the same pixels.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/sdl/glyph_cache.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/ui_mesh.h"

struct SDL_Renderer;

struct ShapeSpec {
  enum class Kind { RoundedRectangle, Circle, Ring, Frame };
  Kind kind = Kind::RoundedRectangle;
  /// In output pixels.
  float width = 0, height = 0;
  /// Rounded rectangles and frames, in output pixels.
  float cornerRadius = 0;
  Color color = Color::White();
  /// Rings: what fills their inside; clear for nothing.
  Color ringFill = Color::Clear();
};

class ShapeCache {
 public:
  static constexpr size_t kDefaultByteBudget = 32u << 20;
  /// Transparent pixels around the shape in its texture, room for the soft edge.
  static constexpr int kMargin = 1;

  /// `renderer` must outlive the cache.
  explicit ShapeCache(SDL_Renderer* renderer, size_t byteBudget = kDefaultByteBudget);

  /// The shape drawn at (kMargin, kMargin) of its texture, its size rounded to a
  /// quarter pixel; empty when it is too small, too big to keep, or cannot be made.
  GlyphTexture Texture(const ShapeSpec& shape);
  /// Adds the shape's triangles, filling `rect`, to `mesh`.
  static void Build(const ShapeSpec& shape, const Rect& rect, UiMesh& mesh);

  size_t TextureCount() const { return textures_.size(); }
  size_t TextureBytes() const { return textures_.bytes(); }

 private:
  struct Key {
    ShapeSpec::Kind kind;
    int width, height, radius;  // quarter pixels
    uint32_t rgba, fillRgba;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };

  GlyphTexture Rasterise(const ShapeSpec& shape);

  SDL_Renderer* renderer_;
  size_t byteBudget_;
  LruCache<Key, GlyphTexture, KeyHash> textures_;
};
