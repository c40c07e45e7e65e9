#pragma once
// The reference canvas: the portrait rectangle every interface position and size is
// measured on, in reference units (x right, y down, origin at the top left). Front ends
// scale it whole to fit their output, so a layout looks the same on every screen.

#include "platform/core/math.h"

struct ReferenceCanvas {
  static constexpr float kWidth = 1080;
  static constexpr float kHeight = 1920;
  static constexpr Vec2 kSize{kWidth, kHeight};
  static constexpr Vec2 kCentre{kWidth / 2, kHeight / 2};
};
