#pragma once
// WorldBurst: a short burst drawn where its object stands: a ring spreading on the ground
// and sparks flying out, fading over `lifetime` seconds of game time from the moment the
// object is shown (a death, an impact). Each time the object is shown again it starts over.

#include "platform/core/component.h"
#include "platform/ui/color.h"

class WorldBurst : public Component {
 public:
  Color color = Color::White();
  float lifetime = 0.6f;
  /// How far the ring and the sparks reach, in world units.
  float radius = 1.2f;
  int sparks = 8;

  /// How far through the burst it is at game time `now`: 0 at its start, 1 and more once over.
  float Progress(double now) const;

  void OnEnable() override;

 private:
  double startTime_ = 0;
};
