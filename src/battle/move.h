#pragma once
// Move: the ranged enemy walks toward the character, steered around obstacles.

#include "battle/steered_walk.h"

class Move : public SteeredWalk {
 public:
  using SteeredWalk::SteeredWalk;

  void OnEnter() override;
  /// Half turns to face the character on the way out.
  void OnExit() override;

 protected:
  Vec3 Way(Vec3 self, Vec3 other) const override { return FlatDirection(self, other); }
  float TurnRate() const override { return 10; }
};
