#pragma once
// MergeInputTutorial: the merge tutorial's pointer input. It keeps the standard input's
// fields and operations but none of its own handling: every press, hold and release goes
// to the running phase (TutorialPhase), which lets through only what its step teaches.
// The phases form a fixed chain, Phase0 to Phase5, started here when the input wakes.
//
// The fields below are the scene's wiring: each phase's instruction overlay, the home
// button shown by the last phase, the buttons the phases listen to, and the info panel's
// object, which is on screen only in the recycle steps.

#include <memory>

#include "merge/merge_input.h"
#include "platform/core/object.h"
#include "widgets/custom_button.h"

class GameObject;
class MergeTaskSystemTutorial;
class TutorialPhase;

class MergeInputTutorial : public MergeInput {
 public:
  MergeInputTutorial();
  ~MergeInputTutorial() override;

  /// The running phase.
  std::unique_ptr<TutorialPhase> currPhase;

  // Editor wiring.
  Ref<MergeTaskSystemTutorial> taskSystemTutorial;
  Ref<GameObject> phase0Obj;
  Ref<GameObject> phase1Obj;
  Ref<GameObject> phase1_0Obj;
  Ref<GameObject> phase1_1Obj;
  Ref<GameObject> phase1_2Obj;
  Ref<GameObject> phase2Obj;
  Ref<GameObject> phase3Obj;
  Ref<GameObject> phase4Obj;
  Ref<GameObject> phase5Obj;
  /// Carries a CustomButton; hidden until the last phase.
  Ref<GameObject> homeButtonObj;
  /// The info panel's recycle button.
  Ref<CustomButton> recycleButton;
  /// The item stack's tap button.
  Ref<CustomButton> itemStackButton;
  /// The selected-item panel's object.
  Ref<GameObject> infoPanel;

  /// Ends the running phase (if any) and starts `phase`; nothing for null. The ended
  /// phase is kept until the next switch, so a phase may start its successor from inside
  /// one of its own handlers and still finish that handler.
  void SetPhase(std::unique_ptr<TutorialPhase> phase);

  /// Starts the chain at Phase0; the standard input's own waking step does not run.
  void Awake() override;
  /// Nothing: the standard input's first-frame step does not run.
  void Start() override;
  /// While input is enabled, hands the pointer's state to the running phase; there is no
  /// selection tracking: the phases report selections themselves.
  void Update() override;
  void MouseButtonDown() override;
  void MouseButtonHold() override;
  void MouseButtonUp() override;

 private:
  std::unique_ptr<TutorialPhase> endedPhase_;
};
