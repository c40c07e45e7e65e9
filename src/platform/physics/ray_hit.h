#pragma once
// RayHit: what a physics ray cast found, the nearest collider on its way. (Interface ray
// casts have their own RaycastHit, in GraphicRaycaster.)

#include "platform/core/math.h"

class Collider;

struct RayHit {
  Collider* collider = nullptr;
  Vec3 point;
  /// Outward normal of the face the ray entered through.
  Vec3 normal;
  /// From the ray's origin to `point`.
  float distance = 0;
};
