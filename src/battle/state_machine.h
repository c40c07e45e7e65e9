#pragma once
// StateMachine: a current state and the transitions out of it. Transitions are kept per
// class of the state they leave, so every state of one class shares them, and a few are
// tested from every state. Each tick takes at most one transition, the first whose
// condition holds (those from every state first), then ticks the current state.
//
// The machine does not own its states; whoever builds it keeps them alive at least as
// long as the machine.

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "battle/i_state.h"

class StateMachine {
 public:
  struct Transition {
    Transition(IState* to, std::function<bool()> condition) : Condition(std::move(condition)), To(to) {}
    const std::function<bool()> Condition;
    IState* const To;
  };

  /// Takes the first transition whose condition holds, then ticks the current state.
  void Tick();
  /// Makes `state` current: the old one is told it exits, the new one that it enters.
  /// Nothing happens when it is current already.
  void SetState(IState* state);
  /// A transition from every state of `from`'s class to `to`.
  void AddTransition(IState* from, IState* to, std::function<bool()> condition);
  /// A transition from any state to `to`, tested before the current state's own.
  void AddAnyTransition(IState* to, std::function<bool()> condition);
  IState* GetCurrentState() const { return _currentState; }

 private:
  using Transitions = std::vector<Transition>;

  /// The transition to take now, or null.
  const Transition* GetTransition() const;

  static inline const Transitions EmptyTransitions;

  IState* _currentState = nullptr;
  // Node-based, so a list stays where it is while others are added.
  std::unordered_map<std::type_index, Transitions> _transitions;
  const Transitions* _currentTransitions = &EmptyTransitions;
  Transitions _anyTransitions;
};
