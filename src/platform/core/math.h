#pragma once
// Small vector and rotation types for world units (x right, y up, z forward) and for
// interface positions in reference units (x right, y down, origin at the top left).
// Rotations follow the left-handed convention of that frame: a positive turn about the
// up axis takes forward toward right.

#include <cmath>
#include <optional>

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float LengthSquared() const { return x * x + y * y + z * z; }
  /// Vectors not longer than this normalise to zero instead of blowing up.
  static constexpr float kNormalizeEpsilon = 1e-5f;
  /// The unit vector along this one; the zero vector when its length is kNormalizeEpsilon or less.
  Vec3 Normalized() const {
    float l = Length();
    return l > kNormalizeEpsilon ? *this / l : Vec3{};
  }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  /// Spherical interpolation of two vectors from the origin: the direction turns by the
  /// share `t` (kept within 0 and 1) of the angle between them, the length changes linearly.
  static Vec3 Slerp(Vec3 from, Vec3 to, float t);
  Vec2 XY() const { return {x, y}; }
};

/// A rotation as a unit quaternion.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * 3.14159265358979f / 360.0f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }
  /// Rotation about the up axis, the usual one on the flat battle ground.
  static Quat Yaw(float degrees) { return AngleAxis(degrees, {0, 1, 0}); }
  /// The rotation that turns forward (z) along `forward` with its up as near `up` as
  /// it can be; the length of `forward` does not matter. Empty when `forward` is too short
  /// to have a direction. Looking straight along `up` keeps the turn the shortest one.
  static std::optional<Quat> LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
  /// The opposite rotation (the conjugate, as rotations are unit quaternions).
  Quat Inverse() const { return {-x, -y, -z, w}; }
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Vec3 Rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
};
