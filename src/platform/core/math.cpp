/*
 * Builds rotations from directions and blends one direction into another. LookRotation derives
 * three axes at right angles and has FromBasis turn them into a quaternion; when forward lies
 * along up there is no right axis, and FromForward supplies the shortest turn instead. Slerp
 * handles by other means the angles at which its sine formula would divide by almost zero.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesPerRadian = 180.0f / kPi;

// The shortest turn that takes forward (z) onto the unit vector `to`.
Quat FromForward(Vec3 to) {
  const Vec3 forward{0, 0, 1};
  // Rounding can carry the dot product just past 1, where acos gives NaN.
  const float cosine = std::clamp(Vec3::Dot(forward, to), -1.0f, 1.0f);
  Vec3 axis = Vec3::Cross(forward, to);
  if (axis.Length() < 1e-6f) return cosine > 0 ? Quat::Identity() : Quat::Yaw(180);
  return Quat::AngleAxis(std::acos(cosine) * kDegreesPerRadian, axis);
}

// The rotation whose columns are the turned right, up and forward axes.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  const float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch divides by a component known to be large. With no rotation the trace is 3, so s =
  // 0.5 / 2 = 0.25 and w = 0.25 / 0.25 = 1. A half turn about x has trace -1 and takes the next
  // branch: s = 2 * sqrt(4) = 4 and x = 1.
  if (trace > 0) {
    const float s = 0.5f / std::sqrt(trace + 1);
    q = {(u.z - f.y) * s, (f.x - r.z) * s, (r.y - u.x) * s, 0.25f / s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = 2 * std::sqrt(1 + r.x - u.y - f.z);
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = 2 * std::sqrt(1 + u.y - r.x - f.z);
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = 2 * std::sqrt(1 + f.z - r.x - u.y);
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}
}  // namespace

Vec3 Vec3::Slerp(Vec3 from, Vec3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = from.Length(), toLength = to.Length();
  if (fromLength < 1e-6f || toLength < 1e-6f) return Lerp(from, to, t);
  const Vec3 a = from / fromLength, b = to / toLength;
  const float angle = std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
  const float length = fromLength + (toLength - fromLength) * t;
  if (angle < 1e-4f) return Lerp(a, b, t).Normalized() * length;
  if (kPi - angle < 1e-4f) {
    // Opposite directions: any axis at right angles to both will do.
    Vec3 axis = Cross(a, {0, 0, 1});
    // When a lies along z the first cross product vanishes, so x takes its place.
    if (axis.Length() < 1e-3f) axis = Cross(a, {1, 0, 0});
    return Quat::AngleAxis(t * 180.0f, axis).Rotate(a) * length;
  }
  const float sine = std::sin(angle);
  // For perpendicular vectors of lengths 2 and 4 at t = 0.5, both weights are about 0.707, which
  // gives a unit direction, and the length is 3.
  const Vec3 direction = a * (std::sin((1 - t) * angle) / sine) + b * (std::sin(t * angle) / sine);
  return direction * length;
}

std::optional<Quat> Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3{}) return std::nullopt;
  const Vec3 right = Vec3::Cross(up.Normalized(), f);
  if (right.Length() < 1e-6f) return FromForward(f);
  const Vec3 r = right.Normalized();
  return FromBasis(r, Vec3::Cross(f, r), f);
}
