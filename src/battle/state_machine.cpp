/*
 * Polls conditions afresh on each tick and settles the current state before ticking it, so a state
 * entered on a tick is also ticked on that same tick.
 */
#include "battle/state_machine.h"

#include <typeinfo>

void StateMachine::Tick() {
  if (const Transition* transition = GetTransition()) SetState(transition->To);
  if (_currentState) _currentState->Tick();
}

void StateMachine::SetState(IState* state) {
  if (state == _currentState) return;
  if (_currentState) _currentState->OnExit();
  _currentState = state;
  // Cleared first, so a state whose class has no transitions does not keep its predecessor's list.
  _currentTransitions = &EmptyTransitions;
  if (!state) return;
  // Looked up once, on entry, by the state's dynamic class; add a class's first transition before
  // entering its state.
  if (auto found = _transitions.find(typeid(*state)); found != _transitions.end())
    _currentTransitions = &found->second;
  state->OnEnter();
}

void StateMachine::AddTransition(IState* from, IState* to, std::function<bool()> condition) {
  _transitions[typeid(*from)].emplace_back(to, std::move(condition));
}

void StateMachine::AddAnyTransition(IState* to, std::function<bool()> condition) {
  _anyTransitions.emplace_back(to, std::move(condition));
}

const StateMachine::Transition* StateMachine::GetTransition() const {
  for (const Transition& transition : _anyTransitions)
    if (transition.Condition()) return &transition;
  for (const Transition& transition : *_currentTransitions)
    if (transition.Condition()) return &transition;
  return nullptr;
}
