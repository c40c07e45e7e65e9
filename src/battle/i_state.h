#pragma once
// IState: one state of a StateMachine: ticked while it is the current state, told when it
// becomes current and when it stops being so.

class IState {
 public:
  virtual ~IState() = default;
  virtual void Tick() = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
};
