#pragma once
// WorldGlow: draws its object as a glowing dot at its position, with a short trail behind
// it along its Rigidbody's velocity (shots in flight). Its shape tells whose shot it is
// without relying on colour; the renderer only reads it.

#include "platform/core/component.h"
#include "platform/ui/color.h"

class WorldGlow : public Component {
 public:
  enum class Shape { Round, Diamond };
  Color color = Color::White();
  /// The dot's radius in world units; the glow around it is wider.
  float radius = 0.2f;
  Shape shape = Shape::Round;
  /// How far back the trail reaches, as seconds of flight at the current velocity.
  float trailSeconds = 0.08f;
};
