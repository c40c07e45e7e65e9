#pragma once
// The reference canvas: the portrait rectangle every interface position and size is
// measured on, in reference units (x right, y down, origin at the top left). Front ends
// scale it whole to fit their output, so a layout looks the same on every screen. On a
// landscape output that would leave a narrow strip with small print, so there the canvas
// takes the output's shape instead, at least kLandscapeMinSize; screens lay themselves out
// on whichever canvas is current.

#include <algorithm>

#include "platform/core/math.h"

struct ReferenceCanvas {
  static constexpr float kWidth = 1080;
  static constexpr float kHeight = 1920;
  static constexpr Vec2 kSize{kWidth, kHeight};
  static constexpr Vec2 kCentre{kWidth / 2, kHeight / 2};
  /// The smallest landscape canvas: as high as a portrait screen's parts need beside each
  /// other, so print stays at least as large as on a 540 x 960 portrait output at common
  /// desktop sizes.
  static constexpr Vec2 kLandscapeMinSize{2000, 1200};

  /// Output pixels per reference unit when `canvas` fits whole into `width` x `height`.
  static constexpr float FitScale(Vec2 canvas, float width, float height) {
    return std::max(0.0f, std::min(width / canvas.x, height / canvas.y));
  }

  /// The canvas for an output of `width` x `height` pixels: the portrait one, unless a
  /// landscape one would show the interface larger; that one has the output's shape.
  static constexpr Vec2 ForOutput(float width, float height) {
    if (width <= 0 || height <= 0) return kSize;
    if (FitScale(kLandscapeMinSize, width, height) <= FitScale(kSize, width, height)) return kSize;
    const float aspect = width / height;
    if (aspect >= kLandscapeMinSize.x / kLandscapeMinSize.y) return {kLandscapeMinSize.y * aspect, kLandscapeMinSize.y};
    return {kLandscapeMinSize.x, kLandscapeMinSize.x / aspect};
  }

  static constexpr bool IsLandscape(Vec2 canvas) { return canvas.x > canvas.y; }
};
