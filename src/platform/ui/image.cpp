#include "platform/ui/image.h"

#include <algorithm>

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::FilledRect(const Rect& full) const {
  Rect r = full;
  switch (fillMethod) {
    case FillMethod::LeftToRight:
      r.width *= fillAmount_;
      break;
    case FillMethod::RightToLeft:
      r.width *= fillAmount_;
      r.x = full.x + full.width - r.width;
      break;
    case FillMethod::BottomToTop:  // y grows downward: the visible part hangs from the bottom edge
      r.height *= fillAmount_;
      r.y = full.y + full.height - r.height;
      break;
    case FillMethod::TopToBottom:
      r.height *= fillAmount_;
      break;
    case FillMethod::Radial360:
      break;
  }
  return r;
}
