#include "platform/ui/portrait_fit.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"

namespace {

// A rounding error must never leave a hairline of the bars beside a stretched backdrop.
constexpr float kOverlap = 2;
constexpr float kTolerance = 0.5f;

// Where the middle of its rectangle sits in its parent, before any scale.
float CentreX(const RectTransform& rect) {
  return rect.transform().localPosition.x + (0.5f - rect.pivot.x) * rect.size.x;
}

bool IsCanvasPanel(const RectTransform& rect) {
  const Vec3 at = rect.transform().localPosition;
  return rect.pivot == Vec2{0, 0} && at.x == 0 && at.y == 0 && rect.size == ReferenceCanvas::kSize;
}

}  // namespace

void PortraitFit::OnEnable() { Fit(engine().canvasSize()); }

void PortraitFit::Update() {
  if (engine().canvasSize() != fitted_) Fit(engine().canvasSize());
}

void PortraitFit::Fit(Vec2 canvas) {
  fitted_ = canvas;
  Transform& panel = transform();
  if (!ReferenceCanvas::IsLandscape(canvas)) {
    panel.localScale = {1, 1, 1};
    panel.localPosition = {0, 0, panel.localPosition.z};
    SpanWidth(panel, ReferenceCanvas::kWidth);
    return;
  }
  const float scale = ReferenceCanvas::FitScale(ReferenceCanvas::kSize, canvas.x, canvas.y);
  panel.localScale = {scale, scale, 1};
  panel.localPosition = {(canvas.x - ReferenceCanvas::kWidth * scale) / 2,
                         (canvas.y - ReferenceCanvas::kHeight * scale) / 2, panel.localPosition.z};
  SpanWidth(panel, canvas.x / scale + kOverlap);
}

void PortraitFit::SpanWidth(Transform& panel, float width) {
  for (Transform* child : panel.children()) {
    RectTransform* rect = child->gameObject().GetComponent<RectTransform>();
    if (!rect || rect->size.x < ReferenceCanvas::kWidth) continue;
    const bool hasPicture = child->gameObject().GetComponent<Image>() != nullptr;
    if (!hasPicture && IsCanvasPanel(*rect)) {
      SpanWidth(*child, width);
    } else if (hasPicture && std::abs(CentreX(*rect) - ReferenceCanvas::kCentre.x) < kTolerance) {
      // About its middle, whatever its pivot.
      rect->size.x = width;
      child->localPosition.x = ReferenceCanvas::kCentre.x - (0.5f - rect->pivot.x) * width;
    }
  }
}
