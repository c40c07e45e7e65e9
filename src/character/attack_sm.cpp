/*
 * Turns the current attack state into animator bools: entering the melee or ranged state sets its
 * bool and leaving clears it, so a skipped exit would leave the bool set.
 */
#include "character/attack_sm.h"

#include "character/char_battle.h"
#include "platform/core/game_object.h"

namespace {
void SetBool(SMBase& sm, const char* name, bool value) {
  // Without an animator the state still changes, just unseen.
  if (Animator* animator = sm.animator.Get()) animator->SetBool(name, value);
}
}  // namespace

void MeleeAState::EnterState(SMBase& sm) { SetBool(sm, "Swing", true); }
void MeleeAState::ExitState(SMBase& sm) { SetBool(sm, "Swing", false); }
void RangeAState::EnterState(SMBase& sm) { SetBool(sm, "RangeShot", true); }
void RangeAState::ExitState(SMBase& sm) { SetBool(sm, "RangeShot", false); }

void AttackSM::Setup(CharBattle* charRef) { charBattle = charRef; }
