#pragma once
// SMBase: a character state machine, holding its current state. On its first frame it takes
// the animator of its object and enters its initial state; every frame it ticks the current
// state. A switch before that first frame, or to the state already current, does nothing.

#include "character/base_state.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class SMBase : public Component {
 public:
  BaseState* currentState = nullptr;
  Ref<Animator> animator;

  /// Leaves the current state and enters `state`.
  virtual void SwitchState(BaseState& state);

  void Start() override;
  void Update() override;

 protected:
  /// The state the machine starts in.
  virtual BaseState& InitialState() = 0;
  /// The animator of this object, taken when first needed.
  Animator* TakeAnimator();
};
