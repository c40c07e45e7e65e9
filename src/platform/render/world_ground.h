#pragma once
// WorldGround: the floor under the world, the plane at its object's height, drawn in one
// colour with tile edges every `tileSize` units around the camera's view of it; the
// renderer only reads it.

#include "platform/core/component.h"
#include "platform/ui/color.h"

class WorldGround : public Component {
 public:
  Color color{0.33f, 0.47f, 0.36f, 1};
  Color lineColor{0.27f, 0.39f, 0.3f, 1};
  float tileSize = 2;
};
