#pragma once
// AttackSM: the attack state machine of the character, added to it by CharBattle: idle, the
// saber's swing, or the blaster's shots. The states only set the animator's bools; the swing
// and shot animations then raise the events that CharBattle answers.

#include "character/sm_base.h"
#include "platform/core/object.h"

class CharBattle;

class AttackIdleState : public BaseState {
 public:
  void EnterState(SMBase&) override {}
  void UpdateState(SMBase&) override {}
  void ExitState(SMBase&) override {}
};

/// Swings the saber while current.
class MeleeAState : public BaseState {
 public:
  void EnterState(SMBase& sm) override;
  void UpdateState(SMBase&) override {}
  void ExitState(SMBase& sm) override;
};

/// Fires the blaster while current.
class RangeAState : public BaseState {
 public:
  void EnterState(SMBase& sm) override;
  void UpdateState(SMBase&) override {}
  void ExitState(SMBase& sm) override;
};

class AttackSM : public SMBase {
 public:
  AttackIdleState Idle;
  MeleeAState Melee;
  RangeAState Ranged;

  /// Stores the owner.
  void Setup(CharBattle* charRef);

 protected:
  BaseState& InitialState() override { return Idle; }

 private:
  Ref<CharBattle> charBattle;
};
