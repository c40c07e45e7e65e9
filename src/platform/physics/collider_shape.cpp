/*
 * Answers geometric questions about an upright prism: where a ray enters it, whether it overlaps a
 * sphere or another prism, and how a circle gets out of a box. Box work mostly uses the box's own
 * right and forward coordinates, so a turned box is handled as an unturned one. A ray is clipped
 * first against the vertical extent and then against the footprint, with one Span carrying the
 * stretch still left.
 */
#include "platform/physics/collider_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The stretch of a ray's parameter inside everything intersected so far, and the outward
// normal of the face it enters through.
struct Span {
  float enter = -kInfinity;
  float exit = kInfinity;
  Vec3 normal;

  // Keeps the latest entry, since a ray is inside only after it has passed every entry face; on a
  // tie the face tested first keeps its normal.
  void Enter(float t, Vec3 n) {
    if (t > enter) {
      enter = t;
      normal = n;
    }
  }
};

// Narrows `span` to where p + d t lies in [lo, hi] along `axis`; false once it is empty.
bool Slab(float p, float d, float lo, float hi, Vec3 axis, Span& span) {
  if (d == 0) return p >= lo && p <= hi;
  if (d > 0) {
    // Moving up the axis, the ray enters at `lo`, whose outward normal points back down it: p = 0,
    // d = 1 and [2, 4] give enter 2 and exit 4.
    span.Enter((lo - p) / d, -axis);
    span.exit = std::min(span.exit, (hi - p) / d);
  } else {
    span.Enter((hi - p) / d, axis);
    span.exit = std::min(span.exit, (lo - p) / d);
  }
  return span.enter <= span.exit;
}

// Half the length of the box's shadow on the unit axis (ux, uz): half sizes 2 and 1, facing +z,
// give 0.6 * 2 + 0.8 * 1 = 2 on the axis (0.6, 0.8).
float ProjectedHalfWidth(const ColliderShape& box, float ux, float uz) {
  const float alongRight = box.forwardZ * ux - box.forwardX * uz;
  const float alongForward = box.forwardX * ux + box.forwardZ * uz;
  return box.halfX * std::fabs(alongRight) + box.halfZ * std::fabs(alongForward);
}

// Separating-axis test of two turned rectangles.
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
  // The right and forward directions of both boxes are enough: if two rectangles are apart, one of
  // these four axes shows it.
  const float axes[4][2] = {{a.forwardZ, -a.forwardX}, {a.forwardX, a.forwardZ},
                            {b.forwardZ, -b.forwardX}, {b.forwardX, b.forwardZ}};
  const float cx = b.x - a.x;
  const float cz = b.z - a.z;
  for (const auto& u : axes) {
    const float distance = std::fabs(cx * u[0] + cz * u[1]);
    if (distance >= ProjectedHalfWidth(a, u[0], u[1]) + ProjectedHalfWidth(b, u[0], u[1])) return false;
  }
  return true;
}
}  // namespace

ColliderShape ColliderShape::Box(float x, float z, float halfX, float halfZ, float forwardX, float forwardZ,
                                 float yMin, float yMax) {
  ColliderShape s;
  s.kind = ShapeKind::Box;
  s.x = x;
  s.z = z;
  s.halfX = std::fabs(halfX);
  s.halfZ = std::fabs(halfZ);
  const float length = std::sqrt(forwardX * forwardX + forwardZ * forwardZ);
  if (length > 1e-6f) {
    s.forwardX = forwardX / length;
    s.forwardZ = forwardZ / length;
  }
  s.yMin = std::min(yMin, yMax);
  s.yMax = std::max(yMin, yMax);
  return s;
}

bool ColliderShape::IsFinite() const {
  for (float v : {x, z, yMin, yMax, radius, halfX, halfZ, forwardX, forwardZ})
    if (!std::isfinite(v)) return false;
  return true;
}

RayResult ColliderShape::Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                                 Vec3& normal) const {
  Span span;
  if (!Slab(origin.y, direction.y, yMin, yMax, {0, 1, 0}, span)) return RayResult::Miss;
  if (kind == ShapeKind::Circle) {
    const float sx = origin.x - x;
    const float sz = origin.z - z;
    const float a = direction.x * direction.x + direction.z * direction.z;
    const float c = sx * sx + sz * sz - radius * radius;
    // A vertical ray has no footprint crossing to solve for; it only has to stand within the
    // circle, and the height slab has already set its entry.
    if (a == 0) {
      if (c > 0) return RayResult::Miss;
    } else {
      const float b = sx * direction.x + sz * direction.z;
      const float discriminant = b * b - a * c;
      if (discriminant < 0) return RayResult::Miss;
      const float root = std::sqrt(discriminant);
      const float t0 = (-b - root) / a;
      const float t1 = (-b + root) / a;
      // Offset times 1 / radius gives a unit normal; a circle of radius 0 gets a zero normal
      // instead of a division by zero.
      const float inv = radius > 0 ? 1 / radius : 0;
      span.Enter(t0, {(sx + direction.x * t0) * inv, 0, (sz + direction.z * t0) * inv});
      span.exit = std::min(span.exit, t1);
      if (span.enter > span.exit) return RayResult::Miss;
    }
  } else {
    const float lx = LocalX(origin.x, origin.z);
    const float lz = LocalZ(origin.x, origin.z);
    const float dx = direction.x * forwardZ - direction.z * forwardX;
    const float dz = direction.x * forwardX + direction.z * forwardZ;
    if (!Slab(lx, dx, -halfX, halfX, {forwardZ, 0, -forwardX}, span)) return RayResult::Miss;
    if (!Slab(lz, dz, -halfZ, halfZ, {forwardX, 0, forwardZ}, span)) return RayResult::Miss;
  }
  // This test comes first: a span of -3 to -1 lies behind the origin, yet its negative entry would
  // pass the next test as StartsInside.
  if (span.exit < 0) return RayResult::Miss;
  if (span.enter <= 0) return RayResult::StartsInside;
  if (span.enter > maxDistance) return RayResult::Miss;
  distance = span.enter;
  normal = span.normal;
  return RayResult::Hit;
}

float ColliderShape::FootprintDistanceSquared(float cx, float cz) const {
  if (kind == ShapeKind::Circle) {
    const float dx = cx - x;
    const float dz = cz - z;
    const float outside = std::max(std::sqrt(dx * dx + dz * dz) - radius, 0.0f);
    return outside * outside;
  }
  const float ex = std::max(std::fabs(LocalX(cx, cz)) - halfX, 0.0f);
  const float ez = std::max(std::fabs(LocalZ(cx, cz)) - halfZ, 0.0f);
  return ex * ex + ez * ez;
}

bool ColliderShape::OverlapsSphere(Vec3 centre, float sphereRadius) const {
  const float gap = std::max({yMin - centre.y, centre.y - yMax, 0.0f});
  if (!(gap < sphereRadius)) return false;
  // Squared radius of the disc the sphere shows at the shape's nearest height: radius 5 and gap 3
  // leave 25 - 9 = 16, a disc of radius 4.
  const float sliceSquared = sphereRadius * sphereRadius - gap * gap;
  if (kind == ShapeKind::Circle) {
    const float dx = centre.x - x;
    const float dz = centre.z - z;
    const float reach = radius + std::sqrt(sliceSquared);
    return dx * dx + dz * dz < reach * reach;
  }
  return FootprintDistanceSquared(centre.x, centre.z) < sliceSquared;
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
  return OverlapsHeights(other.yMin, other.yMax) && OverlapsFootprint(other);
}

bool ColliderShape::OverlapsFootprint(const ColliderShape& other) const {
  if (kind == ShapeKind::Circle) return other.FootprintOverlapsCircle(x, z, radius);
  if (other.kind == ShapeKind::Circle) return FootprintOverlapsCircle(other.x, other.z, other.radius);
  return BoxesOverlap(*this, other);
}

bool ColliderShape::PushOutOfBox(float& cx, float& cz, float circleRadius) const {
  float lx = LocalX(cx, cz);
  float lz = LocalZ(cx, cz);
  if (std::fabs(lx) <= halfX && std::fabs(lz) <= halfZ) {
    // The centre is in the box: leave through the nearest face.
    const float sideX = lx < 0 ? -1.0f : 1.0f;
    const float sideZ = lz < 0 ? -1.0f : 1.0f;
    // Half sizes 2 and 1 with the centre at local (1.5, 0) leave 0.5 to the x face and 1 to the z
    // face, so a circle of radius 0.5 goes to lx = 2.5. A tie leaves along z.
    if (halfX - std::fabs(lx) < halfZ - std::fabs(lz)) {
      lx = sideX * (halfX + circleRadius);
    } else {
      lz = sideZ * (halfZ + circleRadius);
    }
  } else {
    const float qx = std::clamp(lx, -halfX, halfX);
    const float qz = std::clamp(lz, -halfZ, halfZ);
    const float dx = lx - qx;
    const float dz = lz - qz;
    const float lengthSquared = dx * dx + dz * dz;
    const float slack = circleRadius - kContactSlop;
    if (lengthSquared >= slack * slack) return false;
    const float length = std::sqrt(lengthSquared);
    lx = qx + dx / length * circleRadius;
    lz = qz + dz / length * circleRadius;
  }
  cx = x + lx * forwardZ + lz * forwardX;
  cz = z - lx * forwardX + lz * forwardZ;
  return true;
}
