#pragma once
// PortraitFit: keeps a screen built for the portrait reference canvas whole on a landscape
// canvas. The screen's full-canvas panel (pivot at the top left, at the origin) is scaled
// to the canvas's height and centred, and the pictures that span its width (its backdrop)
// grow to span the canvas, so the screen reads as one, with no bars beside it. Full-canvas
// panels without a picture are looked into for such pictures too. On the portrait canvas
// everything is as built. Add it to the panel once the screen is built.

#include "platform/core/component.h"
#include "platform/core/math.h"

class Transform;

class PortraitFit : public Component {
 public:
  void OnEnable() override;
  void Update() override;

  /// Fits the panel to `canvas` (reference units) now.
  void Fit(Vec2 canvas);

 private:
  /// Widens (or narrows back) the backdrop pictures under `panel` to `width`.
  static void SpanWidth(Transform& panel, float width);

  Vec2 fitted_;
};
