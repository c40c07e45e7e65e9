/*
 * Measures a burst's age as a fraction of its lifetime, counted from its last enabling.
 */
#include "platform/render/world_burst.h"

#include "platform/core/engine.h"

float WorldBurst::Progress(double now) const {
  if (lifetime <= 0) return 1;
  return static_cast<float>((now - startTime_) / lifetime);
}

void WorldBurst::OnEnable() { startTime_ = engine().time().time; }
