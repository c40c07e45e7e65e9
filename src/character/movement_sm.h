#pragma once
// MovementSM: the movement state machine of the character, added to it by CharControl. It
// only drives the animation: idle, running, and the death that follows the last hit. The
// attack-speed stat reaches the animator through it as "speedMultiplier".

#include "character/sm_base.h"
#include "platform/core/object.h"

class CharControl;

/// Stops the run animation.
class MovementIdleState : public BaseState {
 public:
  void EnterState(SMBase& sm) override;
  void UpdateState(SMBase&) override {}
  void ExitState(SMBase&) override {}
};

/// Starts the run animation.
class RunState : public BaseState {
 public:
  void EnterState(SMBase& sm) override;
  void UpdateState(SMBase&) override {}
  void ExitState(SMBase&) override {}
};

/// Plays the death animation, whose end reports the loss.
class DeathState : public BaseState {
 public:
  void EnterState(SMBase& sm) override;
  void UpdateState(SMBase&) override {}
  void ExitState(SMBase&) override {}
};

class MovementSM : public SMBase {
 public:
  MovementIdleState Idle;
  RunState Run;
  DeathState Death;

  /// Stores the owner.
  void Setup(CharControl* charRef);
  /// Sets "speedMultiplier"; 0 is ignored.
  void UpdateAttackSpeed(float speedMultiplier);

 protected:
  BaseState& InitialState() override { return Idle; }

 private:
  Ref<CharControl> charControl;
};
