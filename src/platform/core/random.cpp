#include "platform/core/random.h"

#include <cmath>

namespace {
// Value() draws among this many equal steps, 2^24: every step is an exact float.
constexpr std::uint64_t kValueSteps = std::uint64_t{1} << 24;
}  // namespace

Random::Random()
    : engine_((std::uint64_t{std::random_device{}()} << 32) | std::random_device{}()) {}

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Seed(std::uint64_t seed) { engine_.seed(seed); }

std::uint64_t Random::Below(std::uint64_t count) {
  // Drop the few raw values above the last whole multiple of `count`.
  const std::uint64_t threshold = -count % count;
  for (;;) {
    const std::uint64_t raw = engine_();
    if (raw >= threshold) return raw % count;
  }
}

float Random::Value() {
  // One step more than kValueSteps so that 1 itself can come up.
  return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

float Random::Range(float a, float b) {
  // std::lerp gives exactly a at 0 and exactly b at 1, and never leaves [a, b] in between.
  return std::lerp(a, b, Value());
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  // In 64 bits, so the widest range does not overflow.
  const std::int64_t low = a < b ? a : std::int64_t{b} + 1;
  const auto count = static_cast<std::uint64_t>(a < b ? std::int64_t{b} - a : std::int64_t{a} - b);
  return static_cast<int>(low + static_cast<std::int64_t>(Below(count)));
}

Vec2 Random::InsideUnitCircle() {
  // Rejection from the square keeps the spread uniform; about 4 draws in 5 are kept.
  for (;;) {
    const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}
