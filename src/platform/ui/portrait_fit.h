#pragma once
// PortraitFit: keeps a screen built for the portrait reference canvas whole on a landscape
// canvas. The screen's full-canvas panel (pivot at the top left, at the origin) is scaled
// to the canvas's height and centred, and the pictures that span its width (its backdrop)
// grow to span the canvas, so the screen reads as one, with no bars beside it. Full-canvas
// panels without a picture are looked into for such pictures too. What stands in a corner
// of the top bar (a back button, a counter) moves out to that corner of the canvas, where
// a landscape window has its buttons. On the portrait canvas everything is as built. Add
// it to the panel once the screen is built.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class GameObject;
class Transform;

class PortraitFit : public Component {
 public:
  void OnEnable() override;
  void Update() override;

  /// Fits the panel to `canvas` (reference units) now.
  void Fit(Vec2 canvas);

 private:
  /// A part in a corner of the top bar: where it was built and which way it moves out.
  struct Corner {
    Ref<GameObject> object;
    float portraitX = 0;
    float side = 0;
  };

  /// Widens (or narrows back) the backdrop pictures under `panel` to `width`.
  static void SpanWidth(Transform& panel, float width);
  /// Takes note of the parts in the top bar's corners, which still stand where they were built.
  void NoteCorners();
  /// Moves the corner parts `room` (the panel's units) out from where they were built.
  void PinCorners(float room);

  Vec2 fitted_;
  std::vector<Corner> corners_;
  bool noted_ = false;
};
