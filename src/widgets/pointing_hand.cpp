/*
 * Places the hand beside its named target each frame, after the frame's updates. Just the picture
 * is switched off when the target is missing, so this component keeps looking.
 */
#include "widgets/pointing_hand.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"

void PointingHand::LateUpdate() {
  const std::optional<Vec2> target = CentreOfNamedObject(scene(), targetName);
  Image* picture = image.Get();
  if (picture) picture->SetEnabled(target.has_value());
  if (!target) return;
  // The nod runs along the offset, towards the target and back.
  const float length = offset.Length();
  const Vec2 towards = length > 0 ? offset * (-1.0f / length) : Vec2{0, 0};
  const double phase = 2 * std::numbers::pi * engine().time().unscaledTime / nodPeriod;
  const float nod = nodDistance * 0.5f * static_cast<float>(1 - std::cos(phase));
  // An offset of (30, 40) gives a direction of (-0.6, -0.8); at half a period the full nod of 18
  // leaves the hand at (19.2, 25.6) from the target.
  const Vec2 at = *target + offset + towards * nod;
  transform().SetPosition({at.x, at.y, 0});
}
