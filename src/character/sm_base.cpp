/*
 * Runs one state at a time: Start enters the first, Update ticks it, SwitchState replaces it.
 */
#include "character/sm_base.h"

#include "platform/core/game_object.h"

void SMBase::SwitchState(BaseState& state) {
  if (!currentState || currentState == &state) return;
  currentState->ExitState(*this);
  // Set before EnterState, so a switch made from there leaves the new state, not the old.
  currentState = &state;
  currentState->EnterState(*this);
}

void SMBase::Start() {
  TakeAnimator();
  currentState = &InitialState();
  currentState->EnterState(*this);
}

void SMBase::Update() {
  if (currentState) currentState->UpdateState(*this);
}

Animator* SMBase::TakeAnimator() {
  if (!animator) animator = GetComponent<Animator>();
  return animator.Get();
}
