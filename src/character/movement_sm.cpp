/*
 * Turns state changes into animator parameters. The states read sm.animator directly, which
 * SMBase::Start looks up before it enters the first state.
 */
#include "character/movement_sm.h"

#include "character/char_control.h"
#include "platform/core/game_object.h"

void MovementIdleState::EnterState(SMBase& sm) {
  if (Animator* animator = sm.animator.Get()) animator->SetBool("Run", false);
}

void RunState::EnterState(SMBase& sm) {
  if (Animator* animator = sm.animator.Get()) animator->SetBool("Run", true);
}

void DeathState::EnterState(SMBase& sm) {
  if (Animator* animator = sm.animator.Get()) animator->SetTrigger("Death");
}

void MovementSM::UpdateAttackSpeed(float speedMultiplier) {
  if (speedMultiplier == 0) return;
  // TakeAnimator is used rather than the field, as the speed can arrive before Start has run.
  if (Animator* found = TakeAnimator()) found->SetFloat("speedMultiplier", speedMultiplier);
}

void MovementSM::Setup(CharControl* charRef) { charControl = charRef; }
