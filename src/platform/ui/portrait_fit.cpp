/*
 * Scales and centres a portrait panel on a landscape canvas, and returns it to scale 1 at the
 * origin on a portrait one. Fit does the work, on enabling and again from Update once the canvas
 * size differs from the fitted one. After placing the panel it has SpanWidth resize the wide
 * pictures and PinCorners shift the corner parts, both in the panel's own units.
 */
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

// What lies wholly above this belongs to the screen's top bar.
constexpr float kTopBarBottom = 200;

// Where the middle of its rectangle sits in its parent, before any scale.
float CentreX(const RectTransform& rect) {
  return rect.transform().localPosition.x + (0.5f - rect.pivot.x) * rect.size.x;
}

// The exact comparison holds on every fit because only pictures are resized, never a panel without
// one.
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
    PinCorners(0);
    return;
  }
  const float scale = ReferenceCanvas::FitScale(ReferenceCanvas::kSize, canvas.x, canvas.y);
  panel.localScale = {scale, scale, 1};
  panel.localPosition = {(canvas.x - ReferenceCanvas::kWidth * scale) / 2,
                         (canvas.y - ReferenceCanvas::kHeight * scale) / 2, panel.localPosition.z};
  SpanWidth(panel, canvas.x / scale + kOverlap);
  // On a 2000 x 1200 canvas the scale is 0.625, so the canvas is 3200 panel units wide and the
  // room is 1060. A part built at x 40 goes to -1020, which shows 25 units from the canvas's left
  // edge.
  PinCorners((canvas.x / scale - ReferenceCanvas::kWidth) / 2);
}

void PortraitFit::NoteCorners() {
  noted_ = true;
  for (Transform* child : transform().children()) {
    const RectTransform* rect = child->gameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    // Its rectangle in the panel, before any scale.
    const Rect local = rect->RectAt(child->localPosition, {1, 1, 1});
    if (local.y + local.height > kTopBarBottom) continue;
    // A part that crosses the middle gets side 0 and stays put.
    const float side = local.x + local.width <= ReferenceCanvas::kCentre.x ? -1.0f
                       : local.x >= ReferenceCanvas::kCentre.x           ? 1.0f
                                                                          : 0.0f;
    if (side != 0) corners_.push_back({Ref<GameObject>(&child->gameObject()), child->localPosition.x, side});
  }
}

void PortraitFit::PinCorners(float room) {
  // Noted once, before the first shift; positions read after a shift would have the room added
  // twice.
  if (!noted_) NoteCorners();
  for (const Corner& corner : corners_)
    if (GameObject* object = corner.object.Get()) object->transform().localPosition.x = corner.portraitX + corner.side * room;
}

void PortraitFit::SpanWidth(Transform& panel, float width) {
  for (Transform* child : panel.children()) {
    RectTransform* rect = child->gameObject().GetComponent<RectTransform>();
    // A picture widened earlier still passes this test, so the portrait fit finds it and narrows
    // it again.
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
