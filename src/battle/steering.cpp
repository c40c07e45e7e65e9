/*
 * Turns a transform by blending its facing toward a target direction; the fan builds that target
 * by casting its rays and summing them with signs.
 */
#include "battle/steering.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/physics.h"

void TurnToward(Transform& transform, Vec3 direction, float rate, float deltaTime) {
  // The upper limit stops a long frame from overshooting: rate 3 over 0.5 s gives 1.5, cut to 1.
  const float t = std::clamp(rate * deltaTime, 0.0f, 1.0f);
  const Vec3 facing = transform.forward();
  transform.SetForward(facing + (direction - facing) * t);
}

Vec3 RayFan::RayDirection(Quat rotation, int i) const {
  const float share = static_cast<float>(i) / static_cast<float>(RayCount() - 1);
  // Five rays at angle 90 point to −90, −45, 0, 45 and 90 degrees.
  const float theta = 2 * (angle * share) - angle;
  return (rotation * Quat::Yaw(theta)).Rotate({0, 0, 1});
}

Vec3 RayFan::Sum(const Physics& physics, Vec3 origin, Quat rotation, LayerMask mask) const {
  const int n = RayCount();
  const float weight = targetVelocity * (1.0f / static_cast<float>(n));
  Vec3 sum;
  for (int i = 0; i < n; ++i) {
    const Vec3 direction = RayDirection(rotation, i);
    // With weight 2, a blocked ray at 90 and a free one at −90 together push 4 toward the free
    // side.
    if (physics.Raycast(origin, direction, rayRange, mask))
      sum -= direction * weight;
    else
      sum += direction * weight;
  }
  return sum;
}

void RayFan::Steer(const Physics& physics, Transform& transform, LayerMask mask, float deltaTime) const {
  const Vec3 sum = Sum(physics, transform.position(), transform.rotation(), mask);
  TurnToward(transform, sum, 3, deltaTime);
}
