#pragma once
// PointingHand: a hand that rests on a named interface object and nods towards it, so
// the player sees where to act. It looks the object up every frame, since the object may
// move or be made only later (a task card's button), and hides its picture while no
// active object has that name. It lets the pointer through to what it points at.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

class PointingHand : public Component {
 public:
  /// The object pointed at, by name or path ("TaskCard_0/Complete").
  std::string targetName;
  /// The hand's picture, on this object.
  Ref<Image> image;
  /// From the target's centre to the hand's own, in reference units.
  Vec2 offset;
  /// How far the hand nods towards the target, in reference units.
  float nodDistance = 18;
  /// Real seconds of one nod.
  float nodPeriod = 0.9f;

  void LateUpdate() override;
};
