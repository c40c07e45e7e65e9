#pragma once
// Flee: the ranged enemy backs away from the character, steered around obstacles. Unlike
// Move it keeps the time of the last steering tick when it begins, and it does not turn
// on the way out.

#include "battle/steered_walk.h"

class Flee : public SteeredWalk {
 public:
  using SteeredWalk::SteeredWalk;

  void OnEnter() override { StartWalking(); }
  void OnExit() override { SetMoving(false); }

 protected:
  Vec3 Way(Vec3 self, Vec3 other) const override { return FlatDirection(other, self); }
  float TurnRate() const override { return 8; }
};
