#pragma once
// Steering of the walking enemies: turning the facing part of the way toward a direction,
// and the fan of short rays that turns an enemy away from what it touches. The melee
// enemy and the ranged enemy's walking states steer alike, each with its own ray length.

#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"

class Physics;
class Transform;

/// Turns `transform` toward `direction`: facing := facing + (direction − facing) × t, with
/// t := rate × deltaTime kept within 0 and 1. A facing that comes out too short to have a
/// direction stays as it was.
void TurnToward(Transform& transform, Vec3 direction, float rate, float deltaTime);

/// The flat direction from `from` to `to`, not normalised.
inline Vec3 FlatDirection(Vec3 from, Vec3 to) { return {to.x - from.x, 0, to.z - from.z}; }

struct RayFan {
  /// Weight of the steering sum, shared out over the rays.
  float targetVelocity = 10;
  /// Rays in the fan; fewer than 2 count as 2, since the fan needs both of its edges.
  int numberOfRays = 5;
  /// The fan spreads from −angle to +angle degrees around the facing.
  float angle = 90;
  float rayRange = 0.4f;

  /// The direction of ray `i`: the facing of `rotation` turned about the up axis by
  /// 2 × (angle × i ÷ (n − 1)) − angle degrees.
  Vec3 RayDirection(Quat rotation, int i) const;
  /// Free rays pull toward themselves and blocked ones push away: the sum of every ray's
  /// direction × targetVelocity ÷ n, added when the ray of rayRange hits nothing on the
  /// layers of `mask`, taken off when it does.
  Vec3 Sum(const Physics& physics, Vec3 origin, Quat rotation, LayerMask mask) const;
  /// Turns `transform` toward the sum at the rate of 3 a second.
  void Steer(const Physics& physics, Transform& transform, LayerMask mask, float deltaTime) const;

  int RayCount() const { return numberOfRays < 2 ? 2 : numberOfRays; }
};
