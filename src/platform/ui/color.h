#pragma once
// An RGBA colour with float channels from 0 to 1, as images and texts are tinted.

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  /// Fully transparent black.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  /// Each channel moved from `from` toward `to` by `t` (0 gives `from`, 1 gives `to`).
  static constexpr Color Lerp(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  friend constexpr bool operator==(Color, Color) = default;
};
