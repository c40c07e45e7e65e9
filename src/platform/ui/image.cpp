/*
 * Keeps the fill amount within 0 and 1 and cuts a rectangle down to the part that a linear fill
 * shows.
 */
#include "platform/ui/image.h"

#include <algorithm>

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect FilledPart(const Rect& full, FillMethod method, float amount) {
  Rect r = full;
  switch (method) {
    case FillMethod::LeftToRight:
      r.width *= amount;
      break;
    case FillMethod::RightToLeft:
      r.width *= amount;
      // Moves the left edge so the right one stays put: x 10, width 100 and amount 0.25 give width
      // 25 at x 85.
      r.x = full.x + full.width - r.width;
      break;
    case FillMethod::BottomToTop:  // y grows downward: the visible part hangs from the bottom edge
      r.height *= amount;
      r.y = full.y + full.height - r.height;
      break;
    case FillMethod::TopToBottom:
      r.height *= amount;
      break;
    case FillMethod::Radial360:
      break;
  }
  return r;
}
