#pragma once
// WorldBox: draws its object's BoxCollider as a solid box lit from above (obstacles, arena
// walls); the renderer only reads it.

#include "platform/core/component.h"
#include "platform/ui/color.h"

class WorldBox : public Component {
 public:
  /// The colour of a face turned straight to the light; faces turned away are darker.
  Color color{0.55f, 0.5f, 0.62f, 1};
};
