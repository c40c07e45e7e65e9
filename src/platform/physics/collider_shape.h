#pragma once
// ColliderShape: a collider as the physics world sees it. The ground is the x-z plane; a
// shape is a footprint on it (a circle, or a box turned about the up axis) standing over a
// vertical extent [yMin, yMax]. So a ray at a height hits only what spans that height, and a
// sphere meets a shape when the part of it at the shape's heights meets the footprint.
// All tests here are exact for these prisms; "overlap" means a positive depth, so shapes
// that only touch do not overlap.

#include <cmath>
#include <cstdint>

#include "platform/core/math.h"

/// A rectangle in the x-z plane.
struct Aabb2 {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

enum class ShapeKind : std::uint8_t { Circle, Box };

/// What a ray found on one shape.
enum class RayResult : std::uint8_t { Miss, Hit, StartsInside };

struct ColliderShape {
  /// PushOut leaves shapes just touching; overlapping by less than this still counts as
  /// touching there, so a mover resting against a wall does not push off it again and again.
  static constexpr float kContactSlop = 1e-4f;

  ShapeKind kind = ShapeKind::Circle;
  float x = 0, z = 0;        ///< centre of the footprint
  float yMin = 0, yMax = 0;  ///< vertical extent
  float radius = 0;          ///< circle radius
  float halfX = 0, halfZ = 0;          ///< box half sizes along its own right and forward axes
  float forwardX = 0, forwardZ = 1;    ///< box forward direction, unit length

  static ColliderShape Circle(float x, float z, float radius, float yMin, float yMax) {
    ColliderShape s;
    s.x = x;
    s.z = z;
    s.radius = std::fabs(radius);
    s.yMin = yMin < yMax ? yMin : yMax;
    s.yMax = yMin < yMax ? yMax : yMin;
    return s;
  }
  /// `forwardX`, `forwardZ` need not be unit length; a zero direction reads as +z.
  static ColliderShape Box(float x, float z, float halfX, float halfZ, float forwardX, float forwardZ,
                           float yMin, float yMax);

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;

  Aabb2 Bounds() const {
    float ax = radius;
    float az = radius;
    if (kind == ShapeKind::Box) {
      ax = std::fabs(forwardZ) * halfX + std::fabs(forwardX) * halfZ;
      az = std::fabs(forwardX) * halfX + std::fabs(forwardZ) * halfZ;
    }
    return {x - ax, z - az, x + ax, z + az};
  }
  /// True when every number is finite, so the shape can be stored and searched.
  bool IsFinite() const;

  /// A ray from `origin` along the unit `direction`. On a hit, `distance` and the outward
  /// `normal` at the entry point are set. A ray whose origin is inside (or on) the shape
  /// reports StartsInside and no hit.
  RayResult Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) const;
  /// Whether a sphere overlaps the prism.
  bool OverlapsSphere(Vec3 centre, float sphereRadius) const;
  /// Whether two prisms overlap: their heights and their footprints both.
  bool Overlaps(const ColliderShape& other) const;
  bool OverlapsHeights(float lo, float hi) const { return yMin < hi && lo < yMax; }
  /// Whether the two footprints overlap, whatever the heights.
  bool OverlapsFootprint(const ColliderShape& other) const;
  /// Whether a circle in the x-z plane overlaps the footprint.
  bool FootprintOverlapsCircle(float cx, float cz, float circleRadius) const {
    if (kind == ShapeKind::Box) return FootprintDistanceSquared(cx, cz) < circleRadius * circleRadius;
    const float dx = cx - x;
    const float dz = cz - z;
    const float reach = radius + circleRadius;
    return dx * dx + dz * dz < reach * reach;
  }
  /// Moves a circle at (cx, cz) the shortest way out of the footprint until the two only
  /// touch; true when it had to move. (Inline: movers call it for every neighbour.)
  bool PushOut(float& cx, float& cz, float circleRadius) const {
    if (kind == ShapeKind::Box) return PushOutOfBox(cx, cz, circleRadius);
    const float dx = cx - x;
    const float dz = cz - z;
    const float reach = radius + circleRadius;
    const float lengthSquared = dx * dx + dz * dz;
    if (lengthSquared >= (reach - kContactSlop) * (reach - kContactSlop)) return false;
    const float length = std::sqrt(lengthSquared);
    if (length < 1e-6f) {
      cx = x + reach;  // dead centre: any way out will do, so take +x
      return true;
    }
    cx = x + dx / length * reach;
    cz = z + dz / length * reach;
    return true;
  }

 private:
  // Box-local coordinates: right = (forwardZ, -forwardX), forward = (forwardX, forwardZ).
  float LocalX(float wx, float wz) const { return (wx - x) * forwardZ - (wz - z) * forwardX; }
  float LocalZ(float wx, float wz) const { return (wx - x) * forwardX + (wz - z) * forwardZ; }
  float FootprintDistanceSquared(float cx, float cz) const;
  bool PushOutOfBox(float& cx, float& cz, float circleRadius) const;
};
