#pragma once
// BaseState: one state of a character state machine. A state holds no data of its own; it
// reaches the machine's animator through the machine it is given.

class SMBase;

class BaseState {
 public:
  virtual ~BaseState() = default;
  /// Runs when the machine makes this state current.
  virtual void EnterState(SMBase& sm) = 0;
  /// Runs every frame while the state is current.
  virtual void UpdateState(SMBase& sm) = 0;
  /// Runs when the machine leaves this state.
  virtual void ExitState(SMBase& sm) = 0;
};
