#pragma once
// Graphic: what images and texts share. A graphic is drawn over its object's
// RectTransform while its component is enabled and its object active, in hierarchy
// order; with `raycastTarget` it also catches the pointer (GraphicRaycaster).

#include "platform/ui/color.h"
#include "platform/core/component.h"

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  /// The rectangle it is drawn in; nullptr when its object has none (then it is
  /// neither drawn nor hit).
  RectTransform* rectTransform() const;
  /// The alpha it is drawn with: its colour's alpha times its canvas groups' alpha.
  float DrawnAlpha() const;
  /// The same for a caller that knows the groups' alpha over the object already.
  float DrawnAlpha(float groupAlpha) const;
};
