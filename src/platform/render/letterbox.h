#pragma once
// Letterbox: where the canvas sits in an output of any pixel size. The canvas is scaled to
// fit whole and centred; bars fill what is left. Drawing and pointer input
// use the same mapping, so a tap lands where it was drawn.

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"

/// The whole pixels whose centres lie inside `r`, so touching rectangles neither overlap
/// nor leave a gap.
inline Rect SnapToPixels(const Rect& r) {
  const float left = std::lround(r.x), top = std::lround(r.y);
  return {left, top, std::lround(r.x + r.width) - left, std::lround(r.y + r.height) - top};
}

/// The whole pixels `r` touches, reaching out to the next whole pixel on every side.
inline Rect OutwardToPixels(const Rect& r) {
  const float left = std::floor(r.x), top = std::floor(r.y);
  return {left, top, std::ceil(r.x + r.width) - left, std::ceil(r.y + r.height) - top};
}

struct Letterbox {
  /// Output pixels per reference unit; 0 for an empty output.
  float scale = 0;
  /// The canvas's top-left corner in output pixels.
  float left = 0, top = 0;
  /// The canvas's size in reference units.
  Vec2 canvas = ReferenceCanvas::kSize;

  /// `canvas` (the portrait reference canvas unless a screen is laid out on another) fitted
  /// into an output of `width` x `height` pixels.
  static Letterbox ForOutput(int width, int height, Vec2 canvas = ReferenceCanvas::kSize) {
    Letterbox box;
    box.canvas = canvas;
    box.scale = ReferenceCanvas::FitScale(canvas, static_cast<float>(width), static_cast<float>(height));
    box.left = (width - canvas.x * box.scale) / 2;
    box.top = (height - canvas.y * box.scale) / 2;
    return box;
  }

  Vec2 ToPixels(Vec2 reference) const { return {left + reference.x * scale, top + reference.y * scale}; }
  /// The origin for an empty output, where nothing can be pointed at anyway.
  Vec2 ToReference(Vec2 pixels) const {
    if (scale <= 0) return {};
    return {(pixels.x - left) / scale, (pixels.y - top) / scale};
  }
  float CanvasWidth() const { return canvas.x * scale; }
  float CanvasHeight() const { return canvas.y * scale; }
  /// The whole pixels the canvas covers.
  Rect CanvasPixels() const { return SnapToPixels({left, top, CanvasWidth(), CanvasHeight()}); }
};
