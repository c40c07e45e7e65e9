#pragma once
// Handles into the physics world, a slot and a generation each: a handle whose collider or
// body has gone (its component disabled or destroyed) reads as stale, and the world ignores
// it, so a component never has to be told that its registration ended.

#include <cstdint>

struct ColliderId {
  std::uint32_t slot = 0;
  /// 0 means "not registered".
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
  friend auto operator<=>(ColliderId, ColliderId) = default;
};

struct BodyId {
  std::uint32_t slot = 0;
  /// 0 means "no body in the simulation".
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(BodyId, BodyId) = default;
};
