#pragma once
// Reading back what a software renderer drew: pixels of a surface, counted over areas.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

struct Pixel {
  int r = 0, g = 0, b = 0;
  /// Apart from grey: the spread between the strongest and weakest channel.
  int Saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
  bool Near(Pixel other, int tolerance = 3) const {
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance;
  }
};

inline Pixel ToPixel(SDL_Color c) { return {c.r, c.g, c.b}; }

/// Pixel (x, y) of an ARGB8888 surface.
inline Pixel PixelAt(const SDL_Surface* surface, int x, int y) {
  const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

/// A pixel area: x from `left` up to `right`, y from `top` up to `bottom` (exclusive).
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Area() const { return std::max(0, right - left) * std::max(0, bottom - top); }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

/// How many pixels of `box` (clipped to the surface) satisfy `test`.
inline int CountPixels(const SDL_Surface* surface, PixelBox box, const std::function<bool(Pixel)>& test) {
  int count = 0;
  for (int y = std::max(0, box.top); y < std::min(surface->h, box.bottom); ++y)
    for (int x = std::max(0, box.left); x < std::min(surface->w, box.right); ++x) count += test(PixelAt(surface, x, y));
  return count;
}

/// The smallest box holding every pixel that satisfies `test`; empty when none does.
inline PixelBox BoundsOf(const SDL_Surface* surface, const std::function<bool(Pixel)>& test) {
  PixelBox bounds{surface->w, surface->h, 0, 0};
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (!test(PixelAt(surface, x, y))) continue;
      bounds.left = std::min(bounds.left, x);
      bounds.top = std::min(bounds.top, y);
      bounds.right = std::max(bounds.right, x + 1);
      bounds.bottom = std::max(bounds.bottom, y + 1);
    }
  }
  return bounds;
}
