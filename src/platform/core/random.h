#pragma once
// The game's one seedable random generator. A seed fixes every draw that follows, on any
// platform: the engine is std::mt19937_64, whose output the standard fixes, and the mapping
// to ranges is our own rather than the library's distributions, which may differ.

#include <cstdint>
#include <random>

#include "platform/core/math.h"

class Random {
 public:
  /// Seeded from the OS, for runs without a fixed seed.
  Random();
  explicit Random(std::uint64_t seed);

  void Seed(std::uint64_t seed);

  /// Uniform in [0, 1], both ends included.
  float Value();
  /// Uniform between `a` and `b`, both included, in either order; `a` when they are equal.
  float Range(float a, float b);
  /// A whole number from `a` included to `b` excluded: [a, b) when a < b, (b, a] when b < a,
  /// and `a` when they are equal.
  int Range(int a, int b);
  /// Uniform over the disc of radius 1 (length at most 1).
  Vec2 InsideUnitCircle();

 private:
  /// Uniform in [0, count), without the bias of a plain modulo.
  std::uint64_t Below(std::uint64_t count);

  std::mt19937_64 engine_;
};
