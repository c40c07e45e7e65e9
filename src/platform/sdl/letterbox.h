#pragma once
// Letterbox: where the 1080 x 1920 reference canvas sits in an output of any pixel
// size. The canvas is scaled to fit whole and centred; bars fill what is left. Drawing
// and pointer input use the same mapping, so a tap lands where it was drawn.

#include <algorithm>

#include "platform/core/math.h"

struct Letterbox {
  static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

  /// Output pixels per reference unit; 0 for an empty output.
  float scale = 0;
  /// The canvas's top-left corner in output pixels.
  float left = 0, top = 0;

  static Letterbox ForOutput(int width, int height) {
    Letterbox box;
    box.scale = std::max(0.0f, std::min(width / kReferenceWidth, height / kReferenceHeight));
    box.left = (width - kReferenceWidth * box.scale) / 2;
    box.top = (height - kReferenceHeight * box.scale) / 2;
    return box;
  }

  Vec2 ToPixels(Vec2 reference) const { return {left + reference.x * scale, top + reference.y * scale}; }
  /// The origin for an empty output, where nothing can be pointed at anyway.
  Vec2 ToReference(Vec2 pixels) const {
    if (scale <= 0) return {};
    return {(pixels.x - left) / scale, (pixels.y - top) / scale};
  }
  float CanvasWidth() const { return kReferenceWidth * scale; }
  float CanvasHeight() const { return kReferenceHeight * scale; }
};
